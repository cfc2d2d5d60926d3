#pragma once
// The HTTP duty of a back end: transfers on a network thread, whose callbacks are called there
// too and must only hand work on. Installed once per process (Net::SetTransport); without one,
// every transfer fails at once with a clear error.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Net {

struct TransferSpec {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    int timeoutSeconds = 0;             // whole transfer; 0 or less: none
    uint64_t maxBodyBytes = UINT64_MAX; // a longer body stops the transfer as a failure
};

// The failure text of a body past maxBodyBytes.
inline constexpr const char* BodyTooLargeError = "Maximum download size exceeded";

struct TransferOutcome {
    bool transportFailed = false; // no HTTP answer: `error` says why, in the engine's wording
    std::string error;
    long status = 0;    // HTTP status of the answer
    std::string reason; // reason phrase of the status line as sent
    std::vector<uint8_t> body;
};

struct TransferCallbacks {
    std::function<void(uint64_t received, uint64_t total)> progress; // total 0 when unknown
    std::function<void(TransferOutcome)> done;                       // once, unless cancelled
};

using TransferId = uint64_t;

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual TransferId Start(TransferSpec spec, TransferCallbacks callbacks) = 0;
    virtual void Cancel(TransferId id) = 0;
    virtual int Active() const = 0;
};

// Installs the transport (once, before the first transfer; it lives until the program ends).
void SetTransport(std::unique_ptr<HttpTransport> transport);
bool HasTransport();

TransferId StartTransfer(TransferSpec spec, TransferCallbacks callbacks);
void CancelTransfer(TransferId id); // no-op when finished; `done` may still be on its way
int ActiveTransfers();              // transfers started and not yet finished or cancelled

} // namespace Engine::Net
