/*
 * Runs the start-up of the outside services as one coroutine and lets their callbacks finish in
 * their own time. The routine starts the cloud services, the adverts and the social SDK in turn,
 * then runs its caller's callback without waiting for them to be ready. From the dependency check
 * the path goes on through fetch, activation, A/B groups and caching to the interstitial timers.
 * Callbacks that return into the manager hold an Engine::Ref and test it first.
 */
#include "services/thirdparty/ThirdPartyManager.h"

#include "common/Constants.h"
#include "common/remoteconfig/IRemoteConfig.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/utils/DateTexts.h"
#include "common/utils/DebugUtils.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUtils.h"
#include "services/ads/MediationSdk.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "services/notifications/Notifications.h"
#include "services/thirdparty/SocialSdk.h"

namespace Tamrook::ThirdParty {
namespace {
using Analytics::AnalyticsEvent;
using Analytics::AnalyticsUtil;
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::RemoteConfigUtil;
} // namespace

// Work posted with CallEventInMainThread waits for this call, so the ad and social completions
// below depend on the manager being updated.
void ThirdPartyManager::Update() {
    Ads::AdUtils::UpdateThreadStack();
}

void ThirdPartyManager::OnInstanceDestroy() {
    Clear();
}

// Scene tear-down and destruction can both come here; the flag makes the second call do nothing,
// and removes handlers only if OnDependencies added them.
void ThirdPartyManager::Clear() {
    if (!messagingHandlersRegistered) return;
    CloudServices::Instance().RemoveMessagingHandlers();
    messagingHandlersRegistered = false;
}

void ThirdPartyManager::Initialize(std::function<void()> callback) {
    StartCoroutine(StartupRoutine(std::move(callback)));
}

Engine::Routine ThirdPartyManager::StartupRoutine(std::function<void()> callback) {
    // Written once and kept: a later start finds the key and leaves the first stamp as it is.
    if (!PlayerPrefs::HasKey(Constants::Regage))
        PlayerPrefs::SetString(Constants::Regage, Kestrim::Utils::FormatRegage(Engine::Clock::Now()));
    PlayerPrefs::Save();
    Kestrim::Utils::DebugUtils::debugStartLoadingTime = Engine::Clock::Now();
    // The waits between steps let frames be drawn, so the start-up work is spread out instead of
    // freezing the splash in one long stall.
    co_await Engine::EndOfFrame{};
    co_await Engine::EndOfFrame{};
    InitializeCloudServices();
    co_await Engine::EndOfFrame{};
    Ads::AdUtils::LoadSocialEventsBuffer();
    InitializeAdvertize([] { Engine::Debug::Log("Adverts are ready"); });
    AnalyticsUtil::SendTechnicalEvent("01_advertize_initialize", 1);
    co_await Engine::EndOfFrame{};
    // No completion is passed, and the caller's callback below runs in the same step, whether or
    // not the social SDK is up yet.
    InitSocial(nullptr);
    if (callback) callback();
}

// ---- The second service and remote configuration

void ThirdPartyManager::InitializeCloudServices() {
    // The check may answer after this object is destroyed, so the lambda holds a Ref and not
    // `this`.
    const Engine::Ref<ThirdPartyManager> self(this);
    CloudServices::Instance().CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        if (auto* manager = self.get()) manager->OnDependencies(status);
    });
}

void ThirdPartyManager::OnDependencies(DependencyStatus status) {
    // The one status text carries first the dependency result, then the fetch's start and outcome,
    // and so shows how far the chain got.
    RemoteConfigUtil::FetchStatus = ToString(status);
    if (status != DependencyStatus::Available) return; // the second service stays off for the run
    auto& cloud = CloudServices::Instance();
    cloud.SetAnalyticsCollectionEnabled(true);
    const std::string& id = Engine::Device::deviceUniqueIdentifier();
    cloud.SetUserId(id);
    cloud.SetCrashUserId(id);
    // Nothing is done with push tokens or messages.
    cloud.AddMessagingHandlers([](const std::string&) {}, [](const std::string&) {});
    messagingHandlersRegistered = true;
    CLOUD_MESSAGING_INITIALIZED = true;
    CLOUD_INITIALIZED = true;
    Notifications::Notifications::CheckOpenedFromNotification();
    FetchDataAsync();
}

void ThirdPartyManager::FetchDataAsync() {
    RemoteConfigUtil::FetchStatus = "FetchAsync Started";
    RemoteConfigUtil::DebugStartRCLoadingTime = Engine::Clock::Now();
    const Engine::Ref<ThirdPartyManager> self(this);
    RemoteConfig::Instance().FetchAsync(Constants::DEBUG_BUILD ? 0 : -1, [self] {
        if (auto* manager = self.get()) manager->FetchComplete();
    });
}

void ThirdPartyManager::FetchComplete() {
    auto& config = RemoteConfig::Instance();
    RemoteConfigUtil::FetchStatus = ToString(config.lastFetchStatus());
    switch (config.lastFetchStatus()) {
    case LastFetchStatus::Failure:
        // The reason replaces the plain status. This path ends without activation, so it neither
        // sets the activated flag nor touches the timers.
        RemoteConfigUtil::FetchStatus = ToString(config.lastFetchFailureReason());
        AnalyticsUtil::SendEvent(AnalyticsEvent::EventRemoteConfigFailed);
        return;
    case LastFetchStatus::Success: {
        const Engine::Ref<ThirdPartyManager> self(this);
        // The bool is ignored: ReadRCParams runs whatever the activation reports.
        config.ActivateAsync([self](bool) {
            if (auto* manager = self.get()) manager->ReadRCParams();
        });
        return;
    }
    case LastFetchStatus::Pending:
        return;
    }
}

bool ThirdPartyManager::ApplyActivatedValues() {
    RemoteConfigUtil::ApplyABGroup(
        [](const std::string& action, const std::string& name, const std::string& group) {
            // Name and group travel as one parameter: a test "shop" in group "b" is sent as
            // "shop:b".
            AnalyticsUtil::SendEvent(AnalyticsEvent::EventAbGroup,
                                     {{AnalyticsEvent::ParameterAction, action},
                                      {AnalyticsEvent::ParameterABGroupName, name + ":" + group}},
                                     true);
        });
    // The finish time and the flag are set before the caching, so both hold even when CacheParams
    // throws.
    RemoteConfigUtil::DebugFinishRCLoadingTime = Engine::Clock::Now();
    REMOTE_CONFIG_FETCHED_AND_ACTIVATED = true;
    try {
        RemoteConfigUtil::CacheParams();
    } catch (const std::exception& e) {
        // Caching stops at the bad key.
        CrashReporting::ReportFailure(std::string("Remote configuration not fully cached: ") + e.what());
        return false;
    }
    return true;
}

void ThirdPartyManager::ReadRCParams() {
    const bool cached = ApplyActivatedValues();
    // Must follow ApplyActivatedValues, which records the finish time. 1.25 seconds is sent as
    // 1250; the cast drops any part of a millisecond.
    const double ms =
        RemoteConfigUtil::DebugFinishRCLoadingTime.SecondsSince(RemoteConfigUtil::DebugStartRCLoadingTime) *
        1000.0;
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventRemoteConfigSuccess,
                             {{AnalyticsEvent::ParameterTime, static_cast<int64_t>(ms)}});
    if (cached) ApplyInterstitialTimers(); // a partly cached fetch keeps the timer table in force
}

void ThirdPartyManager::ApplyInterstitialTimers() {
    std::string text;
    try {
        text = RemoteConfig::Instance().GetValue(InterstitialTimersKey).StringValue();
    } catch (const std::exception& e) {
        // The failure is reported and the call below still goes ahead, with an empty text in place
        // of the table.
        text.clear();
        CrashReporting::ReportFailure(std::string("ApplyInterstitialTimers: ") + e.what());
    }
    Ads::AdManager::ApplyTimersSettings(text, InstallDate);
}

// ---- Adverts

bool ThirdPartyManager::AdvertsSupported(int systemMemoryMb, int apiLevel) {
    // Megabytes / 1000 rounded to the nearest whole number, halves to the even neighbour.
    const int whole = systemMemoryMb / 1000, rest = systemMemoryMb % 1000;
    // 1500 MB has an odd whole part and becomes 2; 2500 MB has an even one and stays 2; 2501 MB
    // becomes 3.
    const int gigabytes = rest > 500 || (rest == 500 && whole % 2 == 1) ? whole + 1 : whole;
    // At API level 29, 2500 MB counts as 2 and is refused while 2501 MB passes; from level 30 a
    // count of 2 is enough.
    return !(gigabytes <= 1 || apiLevel <= 23 || (gigabytes == 2 && apiLevel <= 29));
}

void ThirdPartyManager::InitializeAdvertize(std::function<void()> onInitialized) {
    if (!AdvertsSupported(Engine::Device::systemMemorySize(), Engine::Device::apiLevel())) {
        Engine::Debug::Log("Adverts are off on this device (memory or API level too low)");
        // The caller is completed here too, so the callback alone does not tell that adverts run;
        // MEDIATION_INITIALIZED is left untouched.
        if (onInitialized) onInitialized();
        return;
    }
    auto& sdk = Ads::Mediation::Instance();
    // Set before InitializeSdk so that no completion is missed. It captures only the callback, as
    // the flags and the ad manager are reached through statics.
    sdk.SetSdkInitializedCallback([onInitialized] {
        Ads::AdUtils::CallEventInMainThread([onInitialized] {
            if (onInitialized) onInitialized();
            // Set after onInitialized has run, so that callback still sees the flag's earlier
            // value.
            MEDIATION_INITIALIZED = true;
            if (auto* ads = Ads::AdManager::instance())
                ads->Initialize();
            else
                Ads::AdManager::InitializeWhenCreated = true; // its scene is not loaded yet
        });
    });
    sdk.SetVerboseLogging(Constants::DEBUG_BUILD);
    sdk.SetHasUserConsent(true);
    sdk.InitializeSdk();
}

// ---- Social SDK

void ThirdPartyManager::InitSocial(std::function<void()> callback) {
    if (SOCIAL_INITIALIZED) return;
    // Set before the SDK answers, so the flag means started, not ready. A later call returns at
    // once and its callback is not run.
    SOCIAL_INITIALIZED = true;
    _callback = std::move(callback);
    auto& social = Social::Instance();
    // An SDK that is already up skips Init and completes within this call.
    if (social.IsInitialized()) {
        OnSocialInitComplete();
        return;
    }
    const Engine::Ref<ThirdPartyManager> self(this);
    social.Init([self] {
        // The Ref is tested inside the queued work and not on the SDK's thread, so the manager is
        // looked up at the moment it is used.
        Ads::AdUtils::CallEventInMainThread([self] {
            if (auto* manager = self.get()) manager->OnSocialInitComplete();
        });
    });
}

void ThirdPartyManager::OnSocialInitComplete() {
    auto& social = Social::Instance();
    // An Init that completes without the SDK being ready ends here: no activation, no link fetch,
    // no callback.
    if (!social.IsInitialized()) return;
    social.ActivateApp();
    TrackSocialAppInstall();
    if (_callback) _callback();
}

void ThirdPartyManager::TrackSocialAppInstall() {
    auto& social = Social::Instance();
    if (!social.IsInitialized()) return;
    social.FetchDeferredAppLinkData([](AppLinkResult result) {
        // The result is copied into the queued work because the parameter is gone by the time that
        // runs.
        Ads::AdUtils::CallEventInMainThread([result] {
            if (result.error.empty() && !result.url.empty())
                AnalyticsUtil::SendEvent(AnalyticsEvent::EventDeeplinkGet, {{"url", result.url}});
        });
    });
}

} // namespace Tamrook::ThirdParty
