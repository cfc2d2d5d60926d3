/*
 * Answers GET requests with files from the root folder or with the one configuration file, and can
 * spoil chosen answers on purpose. Start binds the port and runs the listener on its own thread;
 * both routes end in Serve, which counts the request, waits out the delay, looks up the fault and
 * then sends an error or streams the body. Handler threads and the controlling thread share the
 * faults, counters, delay, configuration path and stall generation under mutex_. Each Begin is
 * paired with one End, which for streamed bodies comes only when the transfer is over.
 */
#include "ContentServer.h"

#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <sstream>

namespace fs = std::filesystem;

namespace QuiltraTools {
namespace {

std::string ContentType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".png") return "image/png";
    if (ext == ".json") return "application/json";
    return "application/octet-stream";
}

// The file below root that a request path names, or nothing for paths that leave root.
std::optional<fs::path> Resolve(const std::string& root, const std::string& relative) {
    if (relative.empty() || relative.find('\0') != std::string::npos) return std::nullopt;
    const fs::path rel(relative);
    if (rel.is_absolute()) return std::nullopt;
    // Whole components are compared, so "a..b.jpg" passes while "a/../b.jpg" is refused even
    // though it stays inside.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root, ec);
    // weakly_canonical follows links but accepts a missing tail, so an absent file still gets a
    // path and becomes a 404 when reading fails.
    const fs::path full = fs::weakly_canonical(base / rel, ec);
    if (ec) return std::nullopt;
    // Compared by component: with base /srv/data, /srv/data2/x differs at data2 and is refused,
    // where a plain string prefix would match.
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (b != base.end()) return std::nullopt; // a link out of root
    return full;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace

std::optional<Fault> ParseFault(std::string_view name) {
    if (name == "403") return Fault::Forbidden;
    if (name == "504") return Fault::GatewayTimeout;
    if (name == "500") return Fault::ServerError;
    if (name == "stall") return Fault::Stall;
    if (name == "short") return Fault::Short;
    if (name == "broken") return Fault::Broken;
    // "none" is a valid answer, distinct from nullopt for an unknown word; SetFault treats it as
    // removal.
    if (name == "none") return Fault::None;
    return std::nullopt;
}

ContentServer::ContentServer(std::string root) : root_(std::move(root)) {}

ContentServer::~ContentServer() {
    Stop();
}

bool ContentServer::Start(int port) {
    // While running, a second call succeeds without looking at the port it was given.
    if (server_) return true;
    server_ = std::make_unique<httplib::Server>();
    // A delayed or stalled answer holds its worker throughout, so the pool size limits how many
    // can be in progress.
    server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
    server_->set_keep_alive_timeout(1); // idle connections end soon, so Stop is quick
    server_->set_tcp_nodelay(true);     // headers and body go out at once, not one round trip apart
    // The library's default also sets SO_REUSEPORT, which lets a second server bind a port that
    // is in use and take half of its connections; address reuse alone only skips TIME_WAIT.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The group becomes the key for faults and counts: "/quiltracontent/sort/a.jpg" gives
    // "sort/a.jpg". The prefix is spelled out here and in kPrefix, so change both together.
    server_->Get(R"(/quiltracontent/(.*))",
                 [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    server_->Get("/" + std::string(kRemoteConfigPath),
                 [this](const httplib::Request&, httplib::Response& res) {
                     std::optional<fs::path> file;
                     {
                         // The lock must end before Serve, which takes the same non-recursive
                         // mutex itself.
                         std::lock_guard lock(mutex_);
                         if (!remoteConfig_.empty()) file = remoteConfig_;
                     }
                     Serve(std::string(kRemoteConfigPath), file, res);
                 });
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) {
        // Dropping the server lets Start be tried again and makes Stop return early, as there is
        // no thread to join.
        server_.reset();
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // httplib's stop() acts only on a running server, so a Stop before this point could wait in
    // join forever.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void ContentServer::Stop() {
    if (!server_) return;
    // Must come first: a worker blocked in WaitForRelease would keep the listener from finishing,
    // and join would hang.
    ReleaseStalls();
    server_->stop();
    thread_.join();
    server_.reset();
}

void ContentServer::SetRemoteConfig(std::string file) {
    std::lock_guard lock(mutex_);
    remoteConfig_ = std::move(file);
}

std::string ContentServer::RemoteConfigUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(kRemoteConfigPath);
}

std::string ContentServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(kPrefix);
}

void ContentServer::SetFault(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    if (fault == Fault::None)
        faults_.erase(path);
    else
        faults_[path] = fault;
}

void ContentServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void ContentServer::SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

void ContentServer::ReleaseStalls() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the lock so that a waiter about to sleep can't miss it. Stalls that begin
        // later read the new number and wait for the next release.
        ++stallGeneration_;
    }
    stallRelease_.notify_all();
}

int ContentServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int ContentServer::TotalRequests() const {
    std::lock_guard lock(mutex_);
    return total_;
}

int ContentServer::MaxConcurrent() const {
    std::lock_guard lock(mutex_);
    return maxConcurrent_;
}

int ContentServer::Concurrent() const {
    std::lock_guard lock(mutex_);
    return concurrent_;
}

void ContentServer::ResetCounters() {
    std::lock_guard lock(mutex_);
    counts_.clear();
    total_ = 0;
    // Answers still in progress will call End later, so concurrent_ stays and the peak restarts
    // from it: with 3 running, it becomes 3.
    maxConcurrent_ = concurrent_;
}

void ContentServer::Begin(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++counts_[path];
    ++total_;
    maxConcurrent_ = std::max(maxConcurrent_, ++concurrent_);
}

void ContentServer::End() {
    std::lock_guard lock(mutex_);
    --concurrent_;
}

Fault ContentServer::FaultFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    return it == faults_.end() ? Fault::None : it->second;
}

bool ContentServer::WaitForRelease(uint64_t generation) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and a release that came before the wait began.
    stallRelease_.wait(lock, [&] { return stallGeneration_ != generation; });
    return false;
}

void ContentServer::Handle(const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    Serve(path, Resolve(root_, path), res);
}

void ContentServer::Serve(const std::string& path, const std::optional<fs::path>& file,
                          httplib::Response& res) {
    Begin(path);
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(mutex_);
        delay = delay_;
    }
    // Sleeps without the lock, so delayed requests overlap. The fault is looked up afterwards, so
    // one set during the delay still applies.
    if (delay.count() > 0) std::this_thread::sleep_for(delay);

    const Fault fault = FaultFor(path);
    std::optional<std::string> body = file ? ReadFile(*file) : std::nullopt;
    // A missing file gives 404 only when no fault is set; stall, short and broken go on with 4096
    // filler bytes.
    if (fault == Fault::Forbidden || fault == Fault::GatewayTimeout || fault == Fault::ServerError ||
        (!body && fault == Fault::None)) {
        res.status = fault == Fault::Forbidden        ? 403
                     : fault == Fault::GatewayTimeout ? 504
                     : fault == Fault::ServerError    ? 500
                                                      : 404;
        res.set_content(res.status == 403   ? "Forbidden"
                        : res.status == 504 ? "Gateway Timeout"
                        : res.status == 500 ? "Internal Server Error"
                                            : "Not Found",
                        "text/plain");
        End();
        return;
    }
    // Shared ownership keeps the bytes alive for the provider, which runs after Serve has
    // returned.
    auto content = std::make_shared<std::string>(body ? std::move(*body) : std::string(4096, 'x'));
    if (fault == Fault::Broken) {
        // Starts like a JPEG, then nothing a decoder can use.
        content->resize(std::max<size_t>(content->size(), 2048));
        content->replace(0, 4, "\xFF\xD8\xFF\xE0");
        std::fill(content->begin() + 4, content->end(), '\x5A');
    }
    // Answers stream from a provider so that the counters cover the whole transfer.
    size_t sent = content->size();
    // With a 4096-byte body, a stall sends 16 bytes and a short answer 2048, while the announced
    // length stays 4096.
    if (fault == Fault::Stall) sent = std::min<size_t>(16, content->size());
    if (fault == Fault::Short) sent = content->size() / 2;
    const bool stall = fault == Fault::Stall;
    uint64_t generation = 0;
    {
        // Noted before streaming starts, so a release that arrives before the wait still ends this
        // answer.
        std::lock_guard lock(mutex_);
        generation = stallGeneration_;
    }
    res.set_content_provider(
        content->size(), file ? ContentType(*file) : "application/octet-stream",
        [this, content, sent, stall, generation](size_t offset, size_t, httplib::DataSink& sink) {
            // Called again with a growing offset: 100000 bytes go out as 65536, then 34464. A
            // complete body never gets past this branch.
            if (offset < sent) {
                sink.write(content->data() + offset, std::min<size_t>(sent - offset, 65536));
                return true;
            }
            return stall ? WaitForRelease(generation) : false; // false closes the connection mid-body
        },
        [this](bool) { End(); });
}

} // namespace QuiltraTools
