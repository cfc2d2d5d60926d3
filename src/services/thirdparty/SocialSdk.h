#pragma once
// The social SDK's app events behind a thin interface: start, app activation, app events with a
// value and parameters, purchase-style revenue reports, and the deferred app link. Its callbacks
// may come on any thread. The local implementation records every call as a JSON line in
// "services/social.jsonl" and answers from the engine's worker thread.
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tamrook::ThirdParty {

using SocialParameters = nlohmann::ordered_json; // an object of names to numbers or texts

struct AppLinkResult {
    std::string error; // empty: no error
    std::string url;   // empty: no deferred link
};

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0; // completion on any thread
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                             const SocialParameters& parameters) = 0;
    virtual void LogPurchase(double amount, const std::string& currency,
                             const SocialParameters& parameters) = 0;
    virtual void FetchDeferredAppLinkData(std::function<void(AppLinkResult)> callback) = 0; // any thread
};

// Starts at once (completion on a worker thread); the deferred link is the one the settings name.
class LocalSocialSdk : public ISocialSdk {
public:
    static constexpr const char* RecordFile = "services/social.jsonl";
    bool IsInitialized() const override { return *initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const SocialParameters& parameters) override;
    void LogPurchase(double amount, const std::string& currency, const SocialParameters& parameters) override;
    void FetchDeferredAppLinkData(std::function<void(AppLinkResult)> callback) override;

private:
    // Shared with the completion still on its way when the SDK object goes.
    std::shared_ptr<std::atomic<bool>> initialized_ = std::make_shared<std::atomic<bool>>(false);
};

namespace Social {
ISocialSdk& Instance(); // the local implementation unless replaced
void SetInstance(std::shared_ptr<ISocialSdk> sdk);
} // namespace Social

} // namespace Tamrook::ThirdParty
