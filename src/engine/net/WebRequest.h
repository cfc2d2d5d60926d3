#pragma once
// An asynchronous GET of an http(s):// or file:// address. Create one with Get or GetTexture,
// send it, then poll isDone() each frame or pass a completion. All state changes happen on the
// main thread while it drains its queue; the object itself is main-thread only.
#include "engine/net/DownloadHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Completion = std::function<void(WebRequest&)>;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // A GET whose body is decoded into a texture (off the main thread) before it reports done.
    static std::shared_ptr<WebRequest> GetTexture(std::string url, bool nonReadable = false);
    ~WebRequest(); // aborts a transfer still running

    // Bodies of every answer the game needs are far smaller (pictures: a few hundred kB).
    static constexpr uint64_t DefaultMaxBodyBytes = 32ull << 20;

    int timeout = 0; // seconds for the whole request; 0: no limit
    // A longer body (or file) ends the request as a connection error, "Maximum download size exceeded".
    uint64_t maxBodyBytes = DefaultMaxBodyBytes;
    void SetRequestHeader(std::string name, std::string value);
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) { handler_ = std::move(handler); }
    DownloadHandler* downloadHandler() const { return handler_.get(); }

    // Starts the request once; `completed` (optional) runs on the main thread when it is done.
    void SendWebRequest(Completion completed = {});
    void Abort();   // ends a running request as a connection error, "Request aborted"
    void Dispose(); // aborts and frees the body

    const std::string& url() const { return url_; }
    bool isDone() const { return result_ != WebRequestResult::InProgress; }
    WebRequestResult result() const { return result_; }
    const std::string& error() const { return error_; } // empty on success
    long responseCode() const { return responseCode_; }
    float downloadProgress() const; // 0..1; 1 once done
    uint64_t downloadedBytes() const { return downloaded_; }
    const std::vector<uint8_t>& data() const { return body_; }
    std::string text() const { return {body_.begin(), body_.end()}; }

private:
    explicit WebRequest(std::string url);
    struct Finish;
    static void Deliver(std::weak_ptr<WebRequest> weak, std::shared_ptr<DownloadHandler> handler,
                        Finish finish);
    void Complete(Finish finish);
    void SendHttp();
    void SendFile();

    std::string url_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::shared_ptr<DownloadHandler> handler_;
    Completion completed_;
    bool sent_ = false;
    uint64_t transfer_ = 0;
    WebRequestResult result_ = WebRequestResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
    uint64_t downloaded_ = 0;
    uint64_t expected_ = 0;
    std::vector<uint8_t> body_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

// The status line text used as the error of an HTTP error answer: "HTTP/1.1 404 Not Found".
std::string HttpStatusLine(long status, const std::string& sentReason = {});

} // namespace Engine
