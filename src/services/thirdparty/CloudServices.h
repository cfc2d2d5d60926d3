#pragma once
// The platform part of the second outside service (the one that also carries analytics, remote
// configuration and crash reporting): the dependency check, analytics collection, the user id of
// analytics and crash reporting, and push messaging. Continuations run on the main thread. The
// local implementation is available (unless the settings say otherwise), records what it was
// asked in "services/cloud.jsonl", and never receives push messages: a desktop has none.
#include <functional>
#include <memory>
#include <string>

namespace Tamrook::ThirdParty {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* ToString(DependencyStatus status); // "Available", "UnavailableDisabled", ...

class ICloudServices {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& text)>;
    using InstallationTokenHandler = std::function<void(bool completed, const std::string& token)>;

    virtual ~ICloudServices() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(const std::string& id) = 0;      // of analytics
    virtual void SetCrashUserId(const std::string& id) = 0; // of crash reporting
    virtual void AddMessagingHandlers(TokenHandler onToken, MessageHandler onMessage) = 0;
    virtual void RemoveMessagingHandlers() = 0;
    // The installation's token; `done` gets false when the request faulted or was cancelled.
    virtual void GetInstallationTokenAsync(InstallationTokenHandler done) = 0;
};

class LocalCloudServices : public ICloudServices {
public:
    static constexpr const char* RecordFile = "services/cloud.jsonl";
    explicit LocalCloudServices(DependencyStatus status = DependencyStatus::Available) : status_(status) {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(const std::string& id) override;
    void SetCrashUserId(const std::string& id) override;
    void AddMessagingHandlers(TokenHandler onToken, MessageHandler onMessage) override;
    void RemoveMessagingHandlers() override;
    // "local-" and the device's identifier, which stays the same across runs.
    void GetInstallationTokenAsync(InstallationTokenHandler done) override;

private:
    DependencyStatus status_;
    TokenHandler onToken_;
    MessageHandler onMessage_;
};

namespace CloudServices {
ICloudServices& Instance(); // the local implementation unless replaced
void SetInstance(std::shared_ptr<ICloudServices> services);
} // namespace CloudServices

} // namespace Tamrook::ThirdParty
