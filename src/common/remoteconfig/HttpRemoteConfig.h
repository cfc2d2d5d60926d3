#pragma once
// The remote configuration of the second outside service, fetched as one JSON document from a
// configured address (http://, https:// or file://): an object whose members are the keys, in
// document order; texts are taken as they are, other values by their JSON text. Activation makes
// the last successful fetch the active configuration; a failed fetch changes nothing active.
//
// Last fetch status and failure reason:
//   Success / None        the document was read
//   Failure / Error       no address is configured, the server cannot be reached, does not answer
//                         within the time-out, or answers with an HTTP error status
//   Failure / Throttled   the server answers 429 Too Many Requests
//   Failure / Invalid     the answer is not a JSON object (or is larger than 1 MiB, or nested
//                         deeper than 64 levels)
//   Pending               a fetch is running
// lastFetchError() says what happened in words. The cache expiration is not used: every fetch
// asks the server.
#include "common/remoteconfig/IRemoteConfig.h"

#include <memory>
#include <utility>

namespace Engine {
class WebRequest;
}

namespace Tamrook::ThirdParty {

class HttpRemoteConfig : public IRemoteConfig {
public:
    static constexpr size_t MaxDocumentBytes = 1 << 20;
    static constexpr int MaxDepth = 64;

    explicit HttpRemoteConfig(std::string address, int timeoutSeconds = 10);

    void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) override;
    void ActivateAsync(std::function<void(bool)> done) override;
    LastFetchStatus lastFetchStatus() const override { return status_; }
    FetchFailureReason lastFetchFailureReason() const override { return reason_; }
    std::vector<std::string> Keys() const override;
    RemoteConfigValue GetValue(const std::string& key) const override;

    const std::string& address() const { return address_; }
    const std::string& lastFetchError() const { return error_; } // empty after a success

    // Reads a document's values; false (and `error`) when it is not one the service accepts.
    using Values = std::vector<std::pair<std::string, std::string>>;
    static bool ReadDocument(const std::string& text, Values& values, std::string& error);

private:
    void Finish(LastFetchStatus status, FetchFailureReason reason, std::string error);

    std::string address_;
    int timeoutSeconds_;
    LastFetchStatus status_ = LastFetchStatus::Pending;
    FetchFailureReason reason_ = FetchFailureReason::None;
    std::string error_;
    std::shared_ptr<Engine::WebRequest> request_;
    std::vector<std::function<void()>> waiting_; // the callers of the fetch that runs
    Values fetched_;
    Values active_;
    bool hasFetched_ = false;
    std::shared_ptr<char> lifetime_ = std::make_shared<char>(); // answers posted for later check it
};

} // namespace Tamrook::ThirdParty
