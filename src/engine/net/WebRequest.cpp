/*
 * Carries a GET from sending to completion along one of two routes, the installed HTTP transport
 * or a file read on a worker. Both pack their outcome into a Finish and meet in Deliver, which
 * lets the handler process a good body off the main thread and then posts to the main thread,
 * where Complete fills the result fields and calls the completion. Work in flight holds the
 * request weakly and the handler strongly, so the handler must be set before sending. Whichever
 * reaches Complete first, Abort or a delivered outcome, decides the result.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/files/Files.h"
#include "engine/files/WorkerPool.h"
#include "engine/net/FileUrl.h"
#include "engine/net/HttpTransport.h"
#include "engine/texture/TextureDecoder.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>

namespace Engine {

// Moved from thread to thread, never shared, so it needs no lock. Abort fills it by position, so
// the field order matters.
struct WebRequest::Finish {
    WebRequestResult result = WebRequestResult::Success;
    std::string error;
    long status = 0;
    std::vector<uint8_t> body;
};

namespace {

// Latest progress seen on the network thread; at most one hand-over to the main thread waits.
struct ProgressCell {
    std::atomic<uint64_t> received{0};
    std::atomic<uint64_t> total{0};
    std::atomic<bool> posted{false};
};

} // namespace

// Runs the body through the handler on a decode thread when it needs it, then hands the result
// to the main thread.
void WebRequest::Deliver(std::weak_ptr<WebRequest> weak, std::shared_ptr<DownloadHandler> handler,
                         Finish finish) {
    auto complete = [weak](Finish& f) {
        MainThread::Post([weak, f = std::move(f)]() mutable {
            // Locked only on the main thread; when the last owner is gone, the outcome is dropped
            // and no completion runs.
            if (auto self = weak.lock()) self->Complete(std::move(f));
        });
    };
    // A failed outcome skips the handler, so the body of a 404 is never decoded as a picture.
    if (finish.result != WebRequestResult::Success || !handler || !handler->needsProcessing()) {
        complete(finish);
        return;
    }
    WorkerPool::Decode().Post([handler, finish = std::move(finish), complete]() mutable {
        if (std::string error = handler->Process(finish.body); !error.empty()) {
            finish.result = WebRequestResult::DataProcessingError;
            finish.error = std::move(error);
        }
        complete(finish);
    });
}

WebRequest::WebRequest(std::string url)
    : url_(std::move(url)), handler_(std::make_shared<DownloadHandler>()) {}

WebRequest::~WebRequest() {
    // Complete is not called here: its shared_from_this() would throw during destruction. A file
    // read has no id to cancel; it runs to its end and its outcome is dropped.
    if (transfer_ && !isDone()) Net::CancelTransfer(transfer_);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url, bool nonReadable) {
    auto request = Get(std::move(url));
    request->SetDownloadHandler(std::make_shared<DownloadHandlerTexture>(!nonReadable));
    return request;
}

// Appends without replacing, so a name set twice is passed on twice; headers added after sending,
// or to a file request, have no effect.
void WebRequest::SetRequestHeader(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
}

float WebRequest::downloadProgress() const {
    if (isDone()) return 1.0f;
    if (expected_ == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(double(downloaded_) / double(expected_)));
}

void WebRequest::SendWebRequest(Completion completed) {
    if (sent_) {
        Debug::LogError("WebRequest already sent: " + url_);
        return;
    }
    sent_ = true;
    completed_ = std::move(completed);
    if (IsFileUrl(url_))
        SendFile();
    else
        SendHttp();
}

void WebRequest::SendHttp() {
    Net::TransferSpec spec{url_, headers_, timeout, maxBodyBytes};
    auto cell = std::make_shared<ProgressCell>();
    std::weak_ptr<WebRequest> weak = weak_from_this();
    Net::TransferCallbacks callbacks;
    callbacks.progress = [weak, cell](uint64_t received, uint64_t total) {
        // Stored before `posted` is tested, so a task already waiting picks up these numbers.
        cell->received = received;
        cell->total = total;
        if (cell->posted.exchange(true)) return;
        MainThread::Post([weak, cell] {
            // Cleared before the numbers are read: an update arriving in between posts another
            // task. Cleared afterwards, that update could be lost.
            cell->posted = false;
            auto self = weak.lock();
            // Late progress must not overwrite the final byte count set by Complete.
            if (!self || self->isDone()) return;
            self->downloaded_ = cell->received;
            self->expected_ = cell->total;
        });
    };
    // Counts until the transfer's result is handed on (or the transfer is dropped).
    callbacks.done = [weak, handler = handler_,
                      work = MainThread::KeepBackgroundWork()](Net::TransferOutcome outcome) {
        Finish finish;
        finish.status = outcome.status;
        finish.body = std::move(outcome.body);
        if (outcome.transportFailed) {
            finish.result = WebRequestResult::ConnectionError;
            finish.error = std::move(outcome.error);
        } else if (outcome.status >= 400) {
            // Anything below 400 stays Success, a 304 included; callers who care must look at
            // responseCode().
            finish.result = WebRequestResult::ProtocolError;
            finish.error = HttpStatusLine(outcome.status, outcome.reason);
        }
        Deliver(weak, handler, std::move(finish));
    };
    // `done` may run before this assignment, but the transfer_ reset in Complete waits in the main
    // queue until after it.
    transfer_ = Net::StartTransfer(std::move(spec), std::move(callbacks));
}

void WebRequest::SendFile() {
    WorkerPool::Files().Post([weak = weak_from_this(), handler = handler_, path = FileUrlToPath(url_),
                              limit = maxBodyBytes]() mutable {
        Finish finish;
        // Failure is the starting point; only a finished read turns it into Success.
        finish.result = WebRequestResult::ConnectionError;
        std::error_code ec;
        if (!path) {
            finish.error = "Malformed URL";
        } else if (std::filesystem::is_regular_file(*path, ec) &&
                   std::filesystem::file_size(*path, ec) > limit) {
            finish.error = Net::BodyTooLargeError;
        } else if (auto bytes = Files::ReadAllBytes(*path, nullptr, limit)) { // regular files only
            finish.result = WebRequestResult::Success;
            finish.body = std::move(*bytes);
        } else {
            finish.error = "Cannot connect to destination host";
        }
        Deliver(weak, std::move(handler), std::move(finish));
    });
}

void WebRequest::Complete(Finish finish) {
    if (isDone()) return; // aborted meanwhile
    transfer_ = 0;
    result_ = finish.result;
    error_ = std::move(finish.error);
    responseCode_ = finish.status;
    body_ = std::move(finish.body);
    downloaded_ = body_.size();
    if (expected_ == 0) expected_ = downloaded_;
    if (!completed_) return;
    // The completion may release the last outside pointer to this request.
    auto keepAlive = shared_from_this();
    try {
        completed_(*this);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void WebRequest::Abort() {
    if (!sent_ || isDone()) return;
    if (transfer_) Net::CancelTransfer(transfer_);
    transfer_ = 0;
    // Runs the completion before Abort returns; an outcome delivered later finds isDone() true and
    // is dropped.
    Complete({WebRequestResult::ConnectionError, "Request aborted", 0, {}});
}

void WebRequest::Dispose() {
    // Comes first, so that a running request still reports to its completion before that is
    // cleared.
    Abort();
    completed_ = nullptr;
    body_.clear();
    body_.shrink_to_fit();
}

// The table wins over the phrase sent, so 404 reads "Not Found" however the server words it. A
// status outside it uses the sent phrase: 418 with none gives "HTTP/1.1 418 Unknown".
std::string HttpStatusLine(long status, const std::string& sentReason) {
    static const std::pair<long, const char*> kReasons[] = {
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Request Entity Too Large"},
        {414, "Request-URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Requested Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
    };
    for (const auto& [code, reason] : kReasons)
        if (code == status) return "HTTP/1.1 " + std::to_string(status) + " " + reason;
    return "HTTP/1.1 " + std::to_string(status) + " " + (sentReason.empty() ? "Unknown" : sentReason);
}

std::string DownloadHandlerTexture::Process(const std::vector<uint8_t>& body) {
    std::string error;
    texture_ = TextureDecoder::Decode(body, {.nonReadable = !readable_, .mipChain = true}, &error);
    // Deliver takes an empty string as success, so the decoder's message is passed on only when
    // there is no texture.
    return texture_ ? std::string() : error;
}

// Null while running, after a failure, and when the handler is missing or of another kind.
TexturePtr DownloadHandlerTexture::GetContent(const WebRequest& request) {
    if (request.result() != WebRequestResult::Success) return nullptr;
    auto* handler = dynamic_cast<DownloadHandlerTexture*>(request.downloadHandler());
    return handler ? handler->texture() : nullptr;
}

} // namespace Engine
