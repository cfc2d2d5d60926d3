#pragma once
// The remote-configuration part of the second outside service: fetch, activate, read values.
#include "common/remoteconfig/RemoteConfigValue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tamrook::ThirdParty {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };

const char* ToString(LastFetchStatus status);    // "Success", "Failure", "Pending"
const char* ToString(FetchFailureReason reason); // "None", "Invalid", "Throttled", "Error"

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    // Fetches the configuration; `done` runs later on the main thread. An expiration of zero
    // always fetches; a negative one uses the service's default.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) = 0;
    // Makes the last fetched configuration the active one; `done(changed)` runs on the main thread.
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    virtual LastFetchStatus lastFetchStatus() const = 0;
    virtual FetchFailureReason lastFetchFailureReason() const = 0;
    virtual std::vector<std::string> Keys() const = 0; // activated keys, in the service's order
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0; // empty text when absent
};

namespace RemoteConfig {
IRemoteConfig& Instance(); // the service in use: by default the HTTP client for Address()
void SetInstance(std::shared_ptr<IRemoteConfig> service);
// The document's address (empty: none, every fetch fails); the next Instance() is a new HTTP
// client for it.
void SetAddress(const std::string& url, int fetchTimeoutSeconds = 10);
const std::string& Address();
} // namespace RemoteConfig

} // namespace Tamrook::ThirdParty
