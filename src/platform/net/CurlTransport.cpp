// The HTTP back end: one network thread drives every transfer through a libcurl multi handle.
#include "platform/net/CurlTransport.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/files/WorkerPool.h"
#include "engine/net/HttpTransport.h"
#include "platform/net/CurlErrors.h"
#include "platform/net/CurlLibrary.h"

#include <atomic>
#include <curl/curl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Engine::Net {
namespace {

// libcurl's functions; only called once Start has opened it.
const Platform::CurlLibrary& Api() {
    return *Platform::Curl();
}

// One request with everything libcurl points at while it runs. libcurl holds the raw address, so a
// Transfer stays in one heap object and only its unique_ptr moves between queue, map and Finish.
struct Transfer {
    TransferId id = 0;
    TransferSpec spec;
    TransferCallbacks callbacks;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> body;
    std::string reason;
    // -1 matches no byte count, so the first progress call is reported even at 0 bytes.
    curl_off_t reported = -1;
    bool tooLarge = false;

    ~Transfer() {
        if (easy) Api().curl_easy_cleanup(easy);
        Api().curl_slist_free_all(headers);
    }
};

// The body never outgrows maxBodyBytes, so the subtraction cannot wrap. With a limit of 100 and 90
// bytes held, a chunk of 10 is kept and one of 11 ends the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (size * count > t->spec.maxBodyBytes - t->body.size()) {
        t->tooLarge = true;
        return 0; // stops the transfer
    }
    t->body.insert(t->body.end(), data, data + size * count);
    return size * count;
}

// Keeps the reason phrase of the last status line (redirects send several).
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // Cleared first, so a final status line without a phrase does not keep the one from an
        // earlier redirect.
        t->reason.clear();
        const size_t code = line.find(' ');
        // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the reason starts at 13.
        const size_t text = code == std::string_view::npos ? code : line.find(' ', code + 1);
        if (text != std::string_view::npos) {
            std::string_view reason = line.substr(text + 1);
            while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n'))
                reason.remove_suffix(1);
            t->reason = reason;
        }
    }
    return size * count;
}

// libcurl calls this repeatedly, even when nothing has arrived, so only a changed byte count is
// passed on. A total of 0 means the size is not known. Returning 0 lets the transfer go on.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (dlnow != t->reported && t->callbacks.progress) {
        t->reported = dlnow;
        t->callbacks.progress(static_cast<uint64_t>(dlnow), static_cast<uint64_t>(dltotal > 0 ? dltotal : 0));
    }
    return 0;
}

// A line break inside a name or value would end that header early and turn the rest into another
// one.
bool SafeHeaderText(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos;
}

// Callers only queue work under mutex_ and wake the network thread, which swaps the queues out and
// alone touches running_ and the easy handles while it lives. The one multi call made from other
// threads is curl_multi_wakeup, which libcurl allows from any thread. Progress and completion
// callbacks of running transfers come on the network thread.
class CurlWorker final : public HttpTransport {
public:
    CurlWorker() {
        WorkerPool::Decode(); // made first so that it outlives this thread, which posts decodes to it
    }

    ~CurlWorker() override {
        if (!thread_.joinable()) return; // never started
        bool ready;
        {
            // Either ready_ is already set and the thread is woken below, or Open later takes this
            // lock, sees stopping_ and ends without entering Run.
            std::lock_guard lock(mutex_);
            stopping_ = true;
            ready = ready_;
        }
        if (ready) Api().curl_multi_wakeup(multi_);
        thread_.join();
        if (!multi_) return;
        // Transfers still running are dropped without a done callback. Each handle leaves the
        // multi handle before clear() cleans it up, and the multi handle goes last.
        for (auto& [id, t] : running_)
            Api().curl_multi_remove_handle(multi_, t->easy);
        running_.clear();
        Api().curl_multi_cleanup(multi_);
    }

    TransferId Start(TransferSpec spec, TransferCallbacks callbacks) override {
        // libcurl, its TLS library and the network thread start with the first transfer (a run
        // that never goes to the network pays for none of them), on that thread: opening them
        // takes milliseconds the caller's frame should not wait for.
        std::call_once(starting_, [this] {
            thread_ = std::thread([this] {
                if (Open()) Run();
            });
        });
        auto t = std::make_unique<Transfer>();
        t->id = nextId_++;
        t->spec = std::move(spec);
        t->callbacks = std::move(callbacks);
        const TransferId id = t->id;
        bool ready;
        {
            std::lock_guard lock(mutex_);
            // Checked and queued under one lock: a transfer either gets into pending_ before Open
            // empties it, or sees the reason here. None can be left behind in the queue.
            if (unavailable_.empty()) {
                // Counted from queueing on, so Active includes transfers the network thread has
                // not yet begun.
                ++active_;
                pending_.push_back(std::move(t));
            }
            ready = ready_;
        }
        if (t) { // libcurl could not be opened
            Fail(*t);
            return id;
        }
        // Without the wakeup a new transfer could wait out the poll in Run, up to a second. Before
        // ready_ is set none is needed, as Run takes the queue first.
        if (ready) Api().curl_multi_wakeup(multi_);
        return id;
    }

    // Only asks for the removal. The transfer may still complete, and call done, before the
    // network thread gets to it.
    void Cancel(TransferId id) override {
        bool ready;
        {
            std::lock_guard lock(mutex_);
            cancels_.push_back(id);
            ready = ready_;
        }
        if (ready) Api().curl_multi_wakeup(multi_);
    }

    int Active() const override { return active_; }

private:
    // On the network thread: opens libcurl and the multi handle. When libcurl cannot be had, the
    // transfers queued so far fail, as every later one does at once.
    bool Open() {
        std::string why;
        const bool opened = Platform::Curl(&why) != nullptr;
        if (opened) {
            // Has to come before any other libcurl call, which is why ready_ is set only
            // afterwards.
            Api().curl_global_init(CURL_GLOBAL_DEFAULT);
            multi_ = Api().curl_multi_init();
        }
        std::vector<std::unique_ptr<Transfer>> failed;
        {
            std::lock_guard lock(mutex_);
            if (opened) {
                ready_ = true;
                // A destructor that ran first found ready_ false and sent no wakeup, so the stop
                // has to be noticed here.
                return !stopping_;
            }
            unavailable_ = why;
            // Taken out under the lock but failed after it is released: a done callback may call
            // Start, which locks mutex_ again.
            failed.swap(pending_);
        }
        MainThread::Post([why] { Debug::LogError(why); });
        for (auto& t : failed) {
            --active_;
            Fail(*t);
        }
        return false;
    }

    void Fail(Transfer& t) const {
        TransferOutcome outcome;
        outcome.transportFailed = true;
        outcome.error = unavailable_;
        if (t.callbacks.done) t.callbacks.done(std::move(outcome));
    }

    // Each round takes commands, lets libcurl move data, finishes what has completed, then sleeps
    // until there is more to do.
    void Run() {
        for (;;) {
            if (!TakeCommands()) return;
            int stillRunning = 0;
            Api().curl_multi_perform(multi_, &stillRunning);
            int queued = 0;
            while (CURLMsg* msg = Api().curl_multi_info_read(multi_, &queued))
                if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
            // Sleeps at most 1000 ms, less on socket activity or a wakeup. A wakeup sent before
            // the poll starts is not lost; it makes the poll return at once.
            Api().curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    // Adds new transfers and removes cancelled ones; false once the worker is stopping.
    bool TakeCommands() {
        std::vector<std::unique_ptr<Transfer>> added;
        std::vector<TransferId> cancelled;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return false;
            added.swap(pending_);
            cancelled.swap(cancels_);
        }
        // New transfers begin before cancels are applied, so a Start and Cancel taken in the same
        // round still find each other in running_.
        for (auto& t : added)
            Begin(std::move(t));
        for (TransferId id : cancelled) {
            auto it = running_.find(id);
            // Finished before the cancel arrived; it has already been counted down.
            if (it == running_.end()) continue;
            // Erasing the entry cleans up the easy handle, so it must leave the multi handle
            // first. done is not called for a cancelled transfer.
            Api().curl_multi_remove_handle(multi_, it->second->easy);
            running_.erase(it);
            --active_;
        }
        return true;
    }

    void Begin(std::unique_ptr<Transfer> t) {
        t->easy = Api().curl_easy_init();
        CURL* e = t->easy;
        Api().curl_easy_setopt(e, CURLOPT_URL, t->spec.url.c_str());
        // Lets Finish get from the easy handle back to its Transfer.
        Api().curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        Api().curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        Api().curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        Api().curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
        Api().curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        // libcurl calls the progress function only while this option is off.
        Api().curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        Api().curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        Api().curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        // Keeps libcurl from using signals for timeouts, which does not suit a process with
        // several threads.
        Api().curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        Api().curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        Api().curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
        Api().curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Set for redirects too, so a server cannot send the transfer on to another scheme such as
        // file.
        Api().curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Api().curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        Api().curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        Api().curl_easy_setopt(e, CURLOPT_USERAGENT, "Quiltra/" QUILTRA_VERSION);
        // This option acts on the announced size; OnBody counts the bytes that arrive. A limit
        // above the signed maximum is left out, since the cast would make it negative.
        if (t->spec.maxBodyBytes <=
            uint64_t(std::numeric_limits<curl_off_t>::max())) // refused at once when announced
            Api().curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                                   static_cast<curl_off_t>(t->spec.maxBodyBytes));
        if (t->spec.timeoutSeconds > 0)
            Api().curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(t->spec.timeoutSeconds));
        for (const auto& [name, value] : t->spec.headers) {
            if (!SafeHeaderText(name) || !SafeHeaderText(value)) {
                Debug::LogWarning("WebRequest: header with a line break dropped: " + name);
                continue;
            }
            t->headers = Api().curl_slist_append(t->headers, (name + ": " + value).c_str());
        }
        // libcurl does not copy the list, so the Transfer keeps it until its destructor.
        if (t->headers) Api().curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        Api().curl_multi_add_handle(multi_, e);
        running_.emplace(t->id, std::move(t));
    }

    void Finish(CURL* easy, CURLcode code) {
        Transfer* raw = nullptr;
        Api().curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        Api().curl_multi_remove_handle(multi_, easy);
        auto it = running_.find(raw->id);
        std::unique_ptr<Transfer> t = std::move(it->second);
        running_.erase(it);
        // Done before the callback, so Active no longer counts this transfer when done runs.
        --active_;
        TransferOutcome outcome;
        Api().curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
        if (code != CURLE_OK) {
            outcome.transportFailed = true;
            // A refused chunk reaches here as CURLE_WRITE_ERROR, which would read "Unknown Error";
            // the flag picks the right text.
            outcome.error = t->tooLarge ? BodyTooLargeError : CurlErrorText(code);
        }
        outcome.reason = std::move(t->reason);
        outcome.body = std::move(t->body);
        // Runs without mutex_, so the callback may call Start or Cancel. While it runs, every
        // other transfer waits.
        if (t->callbacks.done) t->callbacks.done(std::move(outcome));
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> pending_;
    std::vector<TransferId> cancels_;
    bool stopping_ = false;
    bool ready_ = false;      // multi_ is made and the thread takes commands (under mutex_)
    std::string unavailable_; // why libcurl could not be opened (under mutex_, set once)
    // Written before ready_ is set; other threads read it only after seeing ready_ under mutex_,
    // or after the join.
    CURLM* multi_ = nullptr;
    std::once_flag starting_;
    std::thread thread_;
    std::atomic<TransferId> nextId_{1};
    std::atomic<int> active_{0};
    std::unordered_map<TransferId, std::unique_ptr<Transfer>> running_; // network thread only
};

} // namespace
} // namespace Engine::Net

namespace Engine::Platform {
std::unique_ptr<Net::HttpTransport> CreateCurlTransport() {
    return std::make_unique<Net::CurlWorker>();
}
} // namespace Engine::Platform
