#pragma once
// A small HTTP server on loopback that serves a content folder under "/quiltracontent/", with
// switches that make chosen paths fail in the ways real content servers do, and counters that
// let tests see what reached it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
class Request;
class Response;
} // namespace httplib

namespace QuiltraTools {

enum class Fault {
    None,
    Forbidden,      // 403
    GatewayTimeout, // 504
    ServerError,    // 500
    Stall,          // headers and a few bytes, then nothing until released or stopped
    Short,          // the full length announced, half the body sent, then the connection closes
    Broken,         // 200 with bytes that start like a JPEG and are not one
};

std::optional<Fault> ParseFault(std::string_view name); // "403", "500", "504", "stall", "short", "broken"

class ContentServer {
public:
    static constexpr std::string_view kPrefix = "/quiltracontent/";

    explicit ContentServer(std::string root);
    ~ContentServer(); // releases stalled answers and stops
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port) on a thread of its own; false when it cannot bind.
    bool Start(int port = 0);
    void Stop();
    int port() const { return port_; }
    std::string BaseUrl() const; // "http://127.0.0.1:<port>/quiltracontent/"

    // A remote configuration document served at "/remote_config.json", read at every request (so
    // edits show at once); its faults go under the path "remote_config.json".
    static constexpr std::string_view kRemoteConfigPath = "remote_config.json";
    void SetRemoteConfig(std::string file);
    std::string RemoteConfigUrl() const; // "http://127.0.0.1:<port>/remote_config.json"

    // Paths are relative to the prefix, e.g. "sort/sort1_480.jpg".
    void SetFault(const std::string& path, Fault fault);
    void ClearFaults();
    void SetDelay(std::chrono::milliseconds delay); // waited before every answer
    void ReleaseStalls();                           // answers stalled so far end (cut short)

    int RequestCount(const std::string& path) const;
    int TotalRequests() const;
    int MaxConcurrent() const; // most answers in progress at the same moment
    int Concurrent() const;
    void ResetCounters();

private:
    void Handle(const httplib::Request& req, httplib::Response& res);
    // Answers with `file` (nothing: 404), as the faults of `path` say.
    void Serve(const std::string& path, const std::optional<std::filesystem::path>& file,
               httplib::Response& res);
    void Begin(const std::string& path);
    void End();
    Fault FaultFor(const std::string& path) const;
    bool WaitForRelease(uint64_t generation);

    std::string root_;
    std::string remoteConfig_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stallRelease_;
    uint64_t stallGeneration_ = 0; // bumped by every release
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> counts_;
    std::chrono::milliseconds delay_{0};
    int total_ = 0;
    int concurrent_ = 0;
    int maxConcurrent_ = 0;
};

} // namespace QuiltraTools
