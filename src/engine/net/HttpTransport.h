#pragma once
// The engine's connection to the HTTP back end (libcurl in platform/net). Transfers run on the
// network thread; their callbacks are called there too and must only hand work on.
#include <cstdint>
#include <functional>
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

TransferId StartTransfer(TransferSpec spec, TransferCallbacks callbacks);
void CancelTransfer(TransferId id); // no-op when finished; `done` may still be on its way
int ActiveTransfers();              // transfers started and not yet finished or cancelled

} // namespace Engine::Net
