#pragma once
// Its own nginx for a test, serving a content tree and a remote configuration document through the
// repository's configuration (deploy/nginx/serve.sh fills deploy/nginx/quiltra.conf.in): a free
// loopback port, a prefix of its own (pid file, logs, temporary folders) that goes with it, nginx in
// the foreground as this process's child, stopped by its process group when this object goes (or
// when the test process dies). Never the system service, never port 80.
#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TestSupport {

class NginxContent {
public:
    // One line of the access log.
    struct Hit {
        std::string method, path;
        int status = 0;
    };

    // An answer to Get.
    struct Answer {
        int status = 0;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
    };

    // Where nginx is installed, or empty.
    static std::string Binary() {
        for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/usr/bin"}) {
            const std::string file = std::string(dir) + "/nginx";
            if (::access(file.c_str(), X_OK) == 0) return file;
        }
        return {};
    }

    ~NginxContent() { Stop(); }
    NginxContent() = default;
    NginxContent(const NginxContent&) = delete;
    NginxContent& operator=(const NginxContent&) = delete;

    // Starts nginx over `contentRoot` and `remoteConfig` and waits until it answers; false with
    // error() saying why. A port taken between choosing and binding it is chosen again.
    bool Start(const std::string& contentRoot, const std::string& remoteConfig) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::filesystem::remove_all(prefix_.File("p"));
            error_.clear();
            port_ = FreePort();
            if (Launch(contentRoot, remoteConfig) && WaitUntilServing()) return true;
            Stop();
            if (error_.find("Address already in use") == std::string::npos) return false;
        }
        return false;
    }

    void Stop() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGTERM); // the master shuts its workers down; the group catches any straggler
        bool ended = false;
        for (int i = 0; i < 500 && !ended; ++i) {
            ended = Reaped();
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    const std::string& error() const { return error_; }
    int port() const { return port_; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string ContentUrl() const { return Origin() + "/quiltracontent/"; }
    std::string RemoteConfigUrl() const { return Origin() + "/remote_config.json"; }

    // The requests nginx logged so far, in order.
    std::vector<Hit> Hits() const {
        std::vector<Hit> hits;
        std::istringstream lines(TempFolder::Read(prefix_.File("p/logs/access.log")));
        for (std::string line; std::getline(lines, line);) {
            // combined: addr - user [time] "METHOD PATH PROTOCOL" STATUS BYTES "referer" "agent"
            const size_t open = line.find('"'), close = line.find('"', open + 1);
            if (open == std::string::npos || close == std::string::npos) continue;
            std::istringstream request(line.substr(open + 1, close - open - 1));
            Hit hit;
            request >> hit.method >> hit.path;
            std::istringstream(line.substr(close + 1)) >> hit.status;
            hits.push_back(hit);
        }
        return hits;
    }
    // Asks for `path` exactly as written (no client-side clean-up of ".." or escapes), with extra
    // header lines ("Name: value\r\n" each); status 0 when nothing answered.
    Answer Get(const std::string& path, const std::string& headers = "") const {
        Answer answer;
        const int fd = Connect();
        if (fd < 0) return answer;
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
        std::string raw;
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            char buffer[65536];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                raw.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        const size_t end = raw.find("\r\n\r\n");
        if (end == std::string::npos) return answer;
        std::istringstream head(raw.substr(0, end));
        std::string line, protocol;
        std::getline(head, line);
        std::istringstream(line) >> protocol >> answer.status;
        while (std::getline(head, line)) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon), value = line.substr(colon + 1);
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            value.erase(0, value.find_first_not_of(' '));
            value.erase(value.find_last_not_of("\r ") + 1);
            answer.headers[name] = value;
        }
        answer.body = raw.substr(end + 4);
        return answer;
    }

    std::string ErrorLog() const { return TempFolder::Read(prefix_.File("p/logs/error.log")); }

private:
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

    bool Launch(const std::string& contentRoot, const std::string& remoteConfig) {
        const std::string script = std::string(QUILTRA_SOURCE_DIR) + "/deploy/nginx/serve.sh";
        const std::string listen = "127.0.0.1:" + std::to_string(port_);
        const std::string prefix = prefix_.File("p"), output = prefix_.File("serve.out");
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM); // the test process gone: nginx goes too
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::execl("/bin/bash", "bash", script.c_str(), "--root", contentRoot.c_str(), "--remote-config",
                    remoteConfig.c_str(), "--listen", listen.c_str(), "--prefix", prefix.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setpgid(pid_, pid_); // also here, so the group exists before Stop can signal it
        return true;
    }

    // nginx writes its pid file once its port is bound, then answers; a child that ended failed.
    bool WaitUntilServing() {
        const std::string pidFile = prefix_.File("p/nginx.pid");
        for (int i = 0; i < 1000; ++i) {
            if (Reaped()) {
                error_ = "nginx ended: " + TempFolder::Read(prefix_.File("serve.out")) + ErrorLog();
                pid_ = -1;
                return false;
            }
            if (std::filesystem::exists(pidFile) && Answers()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        error_ = "nginx did not answer within 5 s: " + ErrorLog();
        return false;
    }

    bool Reaped() {
        int status = 0;
        return ::waitpid(pid_, &status, WNOHANG) == pid_;
    }

    // A connected socket to nginx, or -1.
    int Connect() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
        ::close(fd);
        return -1;
    }
    bool Answers() const {
        const int fd = Connect();
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }

    TempFolder prefix_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string error_;
};

} // namespace TestSupport
