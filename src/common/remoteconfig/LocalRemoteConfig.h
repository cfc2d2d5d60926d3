#pragma once
// Remote configuration read from a JSON document on this machine: an object whose members are
// the keys, in document order. Texts are taken as they are, other values by their JSON text.
#include "common/remoteconfig/IRemoteConfig.h"

#include <utility>

namespace Tamrook::ThirdParty {

class LocalRemoteConfig : public IRemoteConfig {
public:
    explicit LocalRemoteConfig(std::string documentPath); // a file path or a file:// address

    void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) override;
    void ActivateAsync(std::function<void(bool)> done) override;
    LastFetchStatus lastFetchStatus() const override { return status_; }
    FetchFailureReason lastFetchFailureReason() const override { return reason_; }
    std::vector<std::string> Keys() const override;
    RemoteConfigValue GetValue(const std::string& key) const override;

    static std::string DefaultDocumentPath(); // remote_config.json beside the built content

private:
    using Values = std::vector<std::pair<std::string, std::string>>;
    std::string path_;
    LastFetchStatus status_ = LastFetchStatus::Pending;
    FetchFailureReason reason_ = FetchFailureReason::None;
    Values fetched_;
    Values active_;
    bool hasFetched_ = false;
};

} // namespace Tamrook::ThirdParty
