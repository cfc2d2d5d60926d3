#include "engine/net/HttpTransport.h"

#include <atomic>

namespace Engine::Net {
namespace {
// Made on first use: whatever the transport's thread posts to must be made before it.
std::unique_ptr<HttpTransport>& Installed() {
    static std::unique_ptr<HttpTransport> transport;
    return transport;
}
std::atomic<TransferId> failedIds{1ull << 62}; // ids of transfers that never started
} // namespace

void SetTransport(std::unique_ptr<HttpTransport> transport) {
    Installed() = std::move(transport);
}

bool HasTransport() {
    return Installed() != nullptr;
}

TransferId StartTransfer(TransferSpec spec, TransferCallbacks callbacks) {
    if (auto& t = Installed()) return t->Start(std::move(spec), std::move(callbacks));
    TransferOutcome outcome;
    outcome.transportFailed = true;
    outcome.error = "No network back end is installed";
    if (callbacks.done) callbacks.done(std::move(outcome));
    return failedIds++;
}

void CancelTransfer(TransferId id) {
    if (auto& t = Installed()) t->Cancel(id);
}

int ActiveTransfers() {
    const auto& t = Installed();
    return t ? t->Active() : 0;
}

} // namespace Engine::Net
