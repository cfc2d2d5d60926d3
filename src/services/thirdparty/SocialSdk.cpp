/*
 * Records the social SDK's calls in a local file and sends nothing out. Init and the deferred link
 * fetch also answer through the Decode worker pool, so their callbacks must not assume the main
 * thread. The other calls finish once their record is handed over, and none of them checks that
 * Init has completed.
 */
#include "services/thirdparty/SocialSdk.h"

#include "engine/files/WorkerPool.h"
#include "services/LocalRecords.h"
#include "services/ServiceSettings.h"
#include "services/ServiceSlot.h"

namespace Tamrook::ThirdParty {
namespace {
ServiceSlot<ISocialSdk> slot;
}

void LocalSocialSdk::Init(std::function<void()> onInitComplete) {
    LocalRecords::Append(RecordFile, {{"call", "init"}});
    // The task captures initialized_ and not this, so it does not refer to the SDK object. The
    // flag is set before the callback, which can therefore rely on it.
    Engine::WorkerPool::Decode().Post([initialized = initialized_, done = std::move(onInitComplete)] {
        *initialized = true;
        if (done) done();
    });
}

void LocalSocialSdk::ActivateApp() {
    LocalRecords::Append(RecordFile, {{"call", "activateApp"}});
}

void LocalSocialSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                 const SocialParameters& parameters) {
    nlohmann::ordered_json record = {{"call", "appEvent"}, {"name", name}};
    // Left out when no value was given, so a recorded 0 means that the caller passed 0.
    if (valueToSum) record["valueToSum"] = *valueToSum;
    record["parameters"] = parameters;
    LocalRecords::Append(RecordFile, record);
}

void LocalSocialSdk::LogPurchase(double amount, const std::string& currency,
                                 const SocialParameters& parameters) {
    LocalRecords::Append(
        RecordFile,
        {{"call", "purchase"}, {"amount", amount}, {"currency", currency}, {"parameters", parameters}});
}

void LocalSocialSdk::FetchDeferredAppLinkData(std::function<void(AppLinkResult)> callback) {
    LocalRecords::Append(RecordFile, {{"call", "fetchDeferredAppLink"}});
    // Read from the settings at the time of the call, so a later change does not affect an answer
    // already on its way.
    AppLinkResult result{"", ServiceSettings::Current().deferredAppLink};
    Engine::WorkerPool::Decode().Post([callback = std::move(callback), result] {
        if (callback) callback(result);
    });
}

ISocialSdk& Social::Instance() {
    return slot.Get([] { return std::make_shared<LocalSocialSdk>(); });
}

void Social::SetInstance(std::shared_ptr<ISocialSdk> sdk) {
    slot.Set(std::move(sdk));
}

} // namespace Tamrook::ThirdParty
