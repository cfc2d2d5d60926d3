// quiltra-content: serves a content folder on loopback for playing and testing against HTTP.
//   quiltra-content serve --root DIR --port N [--fault PATH=403|500|504|stall|short|broken]... [--delay MS]
//                         [--remote-config FILE]   (served at /remote_config.json)
#include "ContentServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The handler only sets this flag, since little else is allowed in a signal handler; the loop in
// main does the stopping.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: quiltra-content serve --root DIR --port N "
                 "[--fault PATH=403|500|504|stall|short|broken]... [--delay MS] [--remote-config FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] != "serve") return Usage();
    std::string root, remoteConfig;
    // -1 means no port was given; 0 is accepted and asks for any free port.
    int port = -1;
    int delayMs = 0;
    std::vector<std::pair<std::string, QuiltraTools::Fault>> faults;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that comes last without its value matches no branch and ends in Usage.
        const bool hasValue = i + 1 < args.size();
        if (a == "--root" && hasValue) {
            root = args[++i];
        } else if (a == "--port" && hasValue) {
            port = std::atoi(args[++i].c_str());
        } else if (a == "--remote-config" && hasValue) {
            remoteConfig = args[++i];
        } else if (a == "--delay" && hasValue) {
            delayMs = std::atoi(args[++i].c_str());
        } else if (a == "--fault" && hasValue) {
            const std::string spec = args[++i];
            // Splits at the last '=', so a path may contain one: "a=b.jpg=500" gives path
            // "a=b.jpg" and fault 500.
            const size_t eq = spec.rfind('=');
            auto fault =
                eq == std::string::npos ? std::nullopt : QuiltraTools::ParseFault(spec.substr(eq + 1));
            if (!fault) {
                std::fprintf(stderr, "quiltra-content: bad fault '%s'\n", spec.c_str());
                return Usage();
            }
            faults.emplace_back(spec.substr(0, eq), *fault);
        } else {
            return Usage();
        }
    }
    if (root.empty() || port < 0 || port > 65535) return Usage();

    QuiltraTools::ContentServer server(root);
    // Faults, delay and configuration are set before Start, so the very first request meets them.
    // For a path given twice, the later fault wins.
    for (const auto& [path, fault] : faults)
        server.SetFault(path, fault);
    server.SetDelay(std::chrono::milliseconds(delayMs));
    if (!remoteConfig.empty()) server.SetRemoteConfig(remoteConfig);
    if (!server.Start(port)) {
        std::fprintf(stderr, "quiltra-content: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // BaseUrl holds the port really bound, which with --port 0 is known only now.
    std::printf("Serving %s at %s\n", root.c_str(), server.BaseUrl().c_str());
    if (!remoteConfig.empty())
        std::printf("Remote configuration %s at %s\n", remoteConfig.c_str(),
                    server.RemoteConfigUrl().c_str());
    // Output to a pipe or file is usually buffered in full, so without the flush a waiting script
    // would not see the address.
    std::fflush(stdout);
    // A signal is noticed within about 100 ms.
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    // Stop has joined the listener, so the total no longer changes; it includes failed and
    // configuration requests.
    std::printf("Served %d requests\n", server.TotalRequests());
    return 0;
}
