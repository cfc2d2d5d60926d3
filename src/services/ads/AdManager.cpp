/*
 * Loads, shows and reports interstitial, rewarded and banner adverts through the mediation SDK.
 * Initialize opens the gate; each load registers its callbacks once, and SDK results come back
 * through Queued onto the main thread, where the On... handlers update state, schedule reloads and
 * run the caller's callbacks. A rewarded request either shows at once or waits in WaitRoutine
 * until OnRewardedLoaded, a cancel or the time-out ends the wait. InterstitialTimer, Reward and
 * Closed are class-wide, so interstitials and rewarded videos share one pacing timer. Revenue of
 * all three kinds passes through SendMediationRevenueEvent.
 */
#include "services/ads/AdManager.h"

#include "common/Constants.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "common/utils/DebugUtils.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "services/ads/AdUtils.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsServices.h"
#include "services/analytics/AnalyticsUtil.h"
#include "services/thirdparty/Attribution.h"
#include "services/thirdparty/SocialSdk.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Tamrook::Ads {
namespace {
using Analytics::AnalyticsEvent;
using Kestrim::Pazzim::Constants;
using Kestrim::Utils::DebugUtils;
using ThirdParty::ThirdPartyFlags;

// These three strings serve both as advert types in analytics and as keys in the status map, so
// changing one alters the reported data too.
constexpr const char* Interstitial = "interstitial";
constexpr const char* Rewarded = "rewarded";
constexpr const char* Banner = "banner";

// Analytics expects text here: "0" when the network is not reachable, "1" for every other kind of
// reachability.
std::string Connection() {
    return Engine::Device::internetReachability() == Engine::NetworkReachability::NotReachable ? "0" : "1";
}

std::string Lower(std::string text) {
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

IMediationSdk& Sdk() {
    return Mediation::Instance();
}

// Empties the slot before running the callback, so it runs at most once and a new callback stored
// from inside the call is not wiped afterwards. The explicit nullptr is needed because a
// moved-from std::function is left in an unspecified state.
void RunAndForget(std::function<void()>& callback) {
    auto call = std::move(callback);
    callback = nullptr;
    if (call) call();
}
} // namespace

// Puts back the static state, which outlives any single manager instance. Instance fields such as
// the retry counters are not touched.
void AdManager::ResetClassState() {
    InterstitialTimerSettings = InterstitialSettings::BuiltIn();
    TodaySettings = {};
    InterstitialTimer = 0;
    Reward.Clear();
    Closed.Clear();
    InitializeWhenCreated = false;
}

void AdManager::Deserialize(Engine::TemplateReader& reader) {
    InterstitialAndroid = reader.String("InterstitialAndroid", InterstitialAndroid);
    BannerAndroid = reader.String("BannerAndroid", BannerAndroid);
    if (reader.Has("Placements") && reader.values()["Placements"].is_array()) {
        // A Placements array replaces the built-in list instead of adding to it, so it has to
        // contain "default" itself. Entries that are not objects are skipped, and a missing field
        // becomes an empty string. Without the array the built-in placement stays.
        Android.Placements.clear();
        for (const auto& p : reader.values()["Placements"])
            if (p.is_object())
                Android.Placements.push_back(
                    {p.value("Name", std::string()), p.value("AdUnitId", std::string())});
    }
    if (reader.Has("Loader")) reader.Ref("Loader", Loader);
}

void AdManager::Start() {
    if (!InitializeWhenCreated) return;
    // The request is used up before it is acted on, so a manager created later does not initialise
    // itself from the same flag.
    InitializeWhenCreated = false;
    Initialize();
}

void AdManager::OnInstanceDestroy() {
    // Checked first so that teardown does not reach for an SDK instance that no longer exists.
    if (!Mediation::HasInstance()) return;
    // Only the kinds this manager registered are replaced with empty callback sets; the flags set
    // by the Register methods tell which.
    if (callbacksInterstitialHasSet) Sdk().SetCallbacks(AdKind::Interstitial, {});
    if (callbacksRewardedHasSet) Sdk().SetCallbacks(AdKind::Rewarded, {});
    if (callbacksBannerHasSet) Sdk().SetCallbacks(AdKind::Banner, {});
}

void AdManager::Initialize() {
    // The map has to exist before the first load, because SetStatus drops whatever arrives without
    // it.
    if (!_lastStatuses) _lastStatuses = std::make_unique<Statuses>();
    // Lookups by name and by unit read this copy, so later changes to Android have no effect until
    // Initialize runs again.
    settings = Android;
    // Set before LoadInterstitial, which returns at once while the flag is false.
    isInitialized = true;
    LoadInterstitial();
    Invoke("LoadRewardedAds", 7, [this] { LoadRewardedAds(); });
}

void AdManager::ApplyTimersSettings(const std::string& json, const Engine::DateTime& installDate) {
    // Text that does not parse leaves the table already in force, and the selection below then
    // works on that one.
    if (auto table = InterstitialSettings::Parse(json)) InterstitialTimerSettings = std::move(*table);
    const int days = DaysSinceInstall(installDate, Engine::Clock::Now());
    TodaySettings = SelectTodaySettings(InterstitialTimerSettings.settings, days, TodaySettings);
    // Restarts the pacing on each call: with a start_time of 60, no interstitial shows until the
    // timer has run down from 60 to 0.
    InterstitialTimer = static_cast<float>(TodaySettings.start_time);
}

// The callback runs only on refusal. On true it is left alone, so the caller still has to run or
// store it.
bool AdManager::CanShowAd(const std::function<void()>& callback) {
    if (isInitialized && !DebugUtils::AdsDisabledDebug &&
        Engine::Device::internetReachability() != Engine::NetworkReachability::NotReachable)
        return true;
    if (callback) callback();
    return false;
}

// ---- Loading and retry

float AdManager::RetryDelay(int attempt) {
    // The callers raise the counter first, so the first failure waits 2 s, the third 8 s, and the
    // sixth and all later ones 64 s.
    return std::pow(2.f, static_cast<float>(std::min(6, attempt)));
}

// The first placement with the name wins when names repeat.
std::string AdManager::RewardedUnit(const std::string& name) const {
    for (const auto& p : settings.Placements)
        if (p.Name == name) return p.AdUnitId;
    return "";
}

std::string AdManager::PlacementOf(const std::string& adUnitId) const {
    for (const auto& p : settings.Placements)
        if (p.AdUnitId == adUnitId) return p.Name;
    return "default";
}

// Does nothing until both the manager and the mediation SDK are ready. Used for the first load,
// for retries after a failure and to replace an advert that was shown or failed to show.
void AdManager::LoadInterstitial() {
    if (!isInitialized || !ThirdPartyFlags::MEDIATION_INITIALIZED) return;
    // Registered before the load is requested, so that its outcome has a receiver.
    RegisterInterstitialCallbacks();
    SetStatus(Interstitial, "loading");
    // Start of the loading time measured for debugging; OnInterstitialLoaded records the end.
    DebugUtils::debugStartInterLoadingTime = Engine::Clock::Now();
    Sdk().LoadInterstitial(InterstitialAndroid);
}

void AdManager::LoadRewardedAds() {
    for (const auto& p : settings.Placements)
        LoadRewardedAd(p.Name);
}

void AdManager::LoadRewardedAd(const std::string& name) {
    if (!isInitialized || !ThirdPartyFlags::MEDIATION_INITIALIZED) return;
    RegisterRewardedCallbacks();
    SetStatus(name, "loading");
    Sdk().LoadRewardedAd(RewardedUnit(name));
}

// Wraps a handler in two steps: the outer function runs wherever the SDK calls it, the inner one
// on the main thread. The arguments are copied into the inner function because the SDK's
// references may be gone by the time the queue runs. The manager is held through a Ref and looked
// up only then, so a call that arrives after its destruction is dropped.
template <class... A>
std::function<void(const A&...)> AdManager::Queued(void (AdManager::*handle)(const A&...)) const {
    const Engine::Ref<AdManager> self(const_cast<AdManager*>(this));
    return [self, handle](const A&... args) {
        AdUtils::CallEventInMainThread([self, handle, args...] {
            if (AdManager* manager = self.get()) (manager->*handle)(args...);
        });
    };
}

void AdManager::RegisterInterstitialCallbacks() {
    // The flag makes repeated loads register once, and it also tells OnInstanceDestroy that there
    // is something to remove.
    if (callbacksInterstitialHasSet) return;
    callbacksInterstitialHasSet = true;
    AdCallbacks c;
    c.OnLoaded = Queued(&AdManager::OnInterstitialLoaded);
    c.OnLoadFailed = Queued(&AdManager::OnInterstitialLoadFailed);
    c.OnDisplayed = Queued(&AdManager::OnAnyDisplayed);
    c.OnDisplayFailed = Queued(&AdManager::OnInterstitialDisplayFailed);
    c.OnClicked = Queued(&AdManager::OnInterstitialClicked);
    c.OnHidden = Queued(&AdManager::OnInterstitialHidden);
    c.OnRevenuePaid = Queued(&AdManager::OnInterstitialRevenue);
    Sdk().SetCallbacks(AdKind::Interstitial, std::move(c));
}

void AdManager::RegisterRewardedCallbacks() {
    if (callbacksRewardedHasSet) return;
    callbacksRewardedHasSet = true;
    AdCallbacks c;
    c.OnLoaded = Queued(&AdManager::OnRewardedLoaded);
    c.OnLoadFailed = Queued(&AdManager::OnRewardedLoadFailed);
    c.OnDisplayed = Queued(&AdManager::OnAnyDisplayed);
    c.OnDisplayFailed = Queued(&AdManager::OnRewardedDisplayFailed);
    c.OnClicked = Queued(&AdManager::OnRewardedClicked);
    c.OnHidden = Queued(&AdManager::OnRewardedHidden);
    c.OnRevenuePaid = Queued(&AdManager::OnRewardedRevenue);
    // Only rewarded adverts have this callback. OnRewardedHidden chooses between Reward and Closed
    // by the flag it sets, so the reward has to be handled before the hide.
    c.OnRewardReceived = Queued(&AdManager::OnRewardedReceived);
    Sdk().SetCallbacks(AdKind::Rewarded, std::move(c));
}

void AdManager::RegisterBannerCallbacks() {
    if (callbacksBannerHasSet) return;
    callbacksBannerHasSet = true;
    AdCallbacks c;
    // Revenue is the only banner event handled; a banner has no closing callback or retry here.
    c.OnRevenuePaid = Queued(&AdManager::OnBannerRevenue);
    Sdk().SetCallbacks(AdKind::Banner, std::move(c));
}

// Shared by interstitial and rewarded adverts, so the unit decides the status key: the
// interstitial unit gives "interstitial", any other its placement name.
void AdManager::OnAnyDisplayed(const std::string& unit, const AdInfo& info) {
    SetDebugStatus(unit == InterstitialAndroid ? std::string(Interstitial) : PlacementOf(unit),
                   info.ToString());
}

// ---- Interstitial

bool AdManager::ShowInterstitial(const std::string& place, std::function<void()> onShow,
                                 std::function<void()> onClose) {
    // Both labels go back to their defaults for the new request; a click turns the watch label
    // into "clicked" before it is reported at the hide.
    watchInterstitialState = "watched";
    startInterstitialState = "start";
    if (!CanShowAd(onClose)) return false;
    // A refusal here sends no analytics event. With the timer at 30, for instance, onClose runs at
    // once and the result is false; availability is reported only for requests that pass this
    // check.
    if (DebugUtils::InterDisabledDebug || InterstitialTimer > 0 || !ThirdPartyFlags::MEDIATION_INITIALIZED) {
        if (onClose) onClose();
        return false;
    }
    placementInterstitialName = Lower(place);
    if (!Sdk().IsInterstitialReady(InterstitialAndroid)) {
        SendAdStateEvent(AnalyticsEvent::EventAMVideoAdsAvailable, Interstitial, placementInterstitialName,
                         "not_available");
        if (onClose) onClose();
        return false;
    }
    SendAdStateEvent(AnalyticsEvent::EventAMVideoAdsAvailable, Interstitial, placementInterstitialName,
                     "success");
    // Kept until OnInterstitialHidden or OnInterstitialDisplayFailed runs it. The refusals above
    // call onClose directly and store nothing, so it does not run twice.
    OnInterstitialClosed = std::move(onClose);
    if (onShow) onShow();
    Sdk().ShowInterstitial(InterstitialAndroid);
    // The SDK gives no advert details at this point, so the event uses those saved by the latest
    // successful load.
    SendAdEvent(AnalyticsEvent::EventAMVideoAdsStarted, Interstitial, placementInterstitialName,
                startInterstitialState, lastInterstitialNetwork, lastInterstitialRevenue,
                lastInterstitialCreativeId);
    InterstitialTimer = static_cast<float>(TodaySettings.cooldown);
    return true;
}

void AdManager::OnInterstitialLoaded(const std::string&, const AdInfo& info) {
    SetDebugStatus(Interstitial, info.ToString());
    lastInterstitialNetwork = info.NetworkName;
    lastInterstitialRevenue = info.Revenue;
    lastInterstitialCreativeId = info.CreativeIdentifier;
    // A success ends the run of failures, so the next failed load waits 2 s again.
    RetryAttemptInterstitial = 0;
    DebugUtils::debugFinishInterLoadingTime = Engine::Clock::Now();
}

void AdManager::OnInterstitialLoadFailed(const std::string&, const ErrorInfo& error) {
    SetDebugStatus(Interstitial, error.ToString());
    ++RetryAttemptInterstitial;
    Invoke("LoadInterstitial", RetryDelay(RetryAttemptInterstitial), [this] { LoadInterstitial(); });
}

void AdManager::OnInterstitialHidden(const std::string&, const AdInfo& info) {
    SetDebugStatus(Interstitial, info.ToString());
    // Set at the show and again here, so that the full cooldown counts from the close and the
    // length of the advert does not eat into it.
    InterstitialTimer = static_cast<float>(TodaySettings.cooldown);
    RunAndForget(OnInterstitialClosed);
    SendAdEvent(AnalyticsEvent::EventAMVideoAdsWatch, Interstitial, placementInterstitialName,
                watchInterstitialState, info.NetworkName, info.Revenue, info.CreativeIdentifier);
    LoadInterstitial();
}

// Runs the stored onClose as a normal close does, so the game carries on, then loads a replacement
// at once without the back-off.
void AdManager::OnInterstitialDisplayFailed(const std::string&, const ErrorInfo& error, const AdInfo&) {
    SetDebugStatus(Interstitial, error.ToString());
    RunAndForget(OnInterstitialClosed);
    LoadInterstitial();
}

void AdManager::OnInterstitialClicked(const std::string&, const AdInfo&) {
    watchInterstitialState = "clicked";
}

void AdManager::OnInterstitialRevenue(const std::string& unit, const AdInfo& info) {
    SendMediationRevenueEvent(Interstitial, unit, info);
}

// ---- Rewarded

bool AdManager::IsReardedAvailable(const std::string&) const {
    // The place is not consulted: every rewarded place is served by the "default" unit. Testing
    // isInitialized first keeps the SDK from being asked before start-up.
    return isInitialized && Sdk().IsRewardedAdReady(RewardedUnit("default"));
}

// Drops every subscriber of both static events, whoever added them.
void AdManager::RemoveHandlers() {
    Reward.Clear();
    Closed.Clear();
}

bool AdManager::ShowRewardedFor(const std::string& place, std::function<void()> onShow) {
    // Handlers of an earlier request are dropped here, which is why callers must subscribe after
    // this call and not before it.
    RemoveHandlers();
    OnRewardedShow = std::move(onShow);
    watchRewardedState = "watched";
    startRewardedState = "start";
    currentRewardedPlace = place;
    rewarded = false;
    if (IsReardedAvailable(place)) {
        SendAdStateEvent(AnalyticsEvent::EventAMVideoAdsAvailable, Rewarded, place, "success");
        ShowRewardedNow(RewardedUnit("default"));
        return true;
    }
    SendAdStateEvent(AnalyticsEvent::EventAMVideoAdsAvailable, Rewarded, place, "not_available");
    // No video is ready, so the request stays pending. The wait starts no load of its own: a load
    // already under way or the next retry has to bring the video, and OnRewardedLoaded then shows
    // it.
    scheduled = true;
    canCancel = false;
    // A second request during a wait restarts the wait, so that the older routine cannot end the
    // newer request early.
    StopCoroutine(waitRoutine);
    waitRoutine = StartCoroutine(WaitRoutine());
    if (GamePreloader)
        GamePreloader->ShowGamePreloader(true, static_cast<float>(Constants::AdCanCancelTimeout), [] {});
    return true;
}

// Reached directly from ShowRewardedFor or later from OnRewardedLoaded. The caller's onShow runs
// just before the SDK takes the screen, and only once.
void AdManager::ShowRewardedNow(const std::string& adUnitId) {
    RunAndForget(OnRewardedShow);
    Sdk().ShowRewardedAd(adUnitId);
    SendAdEvent(AnalyticsEvent::EventAMVideoAdsStarted, Rewarded, currentRewardedPlace, startRewardedState,
                lastRewardedNetwork, lastRewardedRevenue, lastRewardedCreativeId);
    // A rewarded video also holds back interstitials, with its own cooldown; OnRewardedHidden sets
    // it again so that it counts from the close.
    InterstitialTimer = static_cast<float>(TodaySettings.cooldown_rewarded);
}

// Splits one time-out into two parts. If cancelling were allowed after 5 s and loading given 15 s,
// it would wait 5 s, allow the cancel, then wait the remaining 10 s before ending the request.
Engine::Routine AdManager::WaitRoutine() {
    co_await Engine::Seconds(static_cast<float>(Constants::AdCanCancelTimeout));
    canCancel = true;
    co_await Engine::Seconds(static_cast<float>(Constants::AdLoadingTimeout - Constants::AdCanCancelTimeout));
    EndPendingRequest();
}

void AdManager::CancelLoading() {
    if (!scheduled || !canCancel) return;
    // The routine is stopped first, otherwise its time-out would end the request again.
    StopCoroutine(waitRoutine);
    EndPendingRequest();
}

void AdManager::EndPendingRequest() {
    scheduled = false;
    canCancel = false; // the request is over: a late cancel must not end it a second time
    HidePreloader();
    // Closed has to run before RemoveHandlers, or the caller would never learn that its request
    // ended.
    Closed();
    RemoveHandlers();
    if (auto* loader = Loader.get()) loader->SetActive(false);
}

void AdManager::HidePreloader() {
    if (!GamePreloader) return;
    GamePreloader->HideGamePreloader();
    GamePreloader->RemovePreloaderCallback();
}

void AdManager::OnRewardedLoaded(const std::string& unit, const AdInfo& info) {
    SetDebugStatus(PlacementOf(unit), info.ToString());
    lastRewardedNetwork = info.NetworkName;
    lastRewardedRevenue = info.Revenue;
    lastRewardedCreativeId = info.CreativeIdentifier;
    RetryAttemptRewarded = 0;
    // Without a pending request the video simply stays loaded for the next one.
    if (!scheduled) return;
    // The wait ends before the advert starts, so the time-out cannot raise Closed while the video
    // plays. Reward and Closed keep their handlers, since the outcome is still to come.
    StopCoroutine(waitRoutine);
    scheduled = false;
    canCancel = false;
    HidePreloader();
    ShowRewardedNow(unit);
}

// A pending request is not ended by a failed load: its wait goes on, and a retry that succeeds in
// time still serves it.
void AdManager::OnRewardedLoadFailed(const std::string& unit, const ErrorInfo& error) {
    SetDebugStatus(PlacementOf(unit), error.ToString());
    ++RetryAttemptRewarded;
    Invoke("ReloadRewardedAd", RetryDelay(RetryAttemptRewarded), [this] { ReloadRewardedAd(); });
}

void AdManager::OnRewardedReceived(const std::string&, const AdInfo& info) {
    SendAdEvent(AnalyticsEvent::EventAMVideoAdsWatch, Rewarded, currentRewardedPlace, watchRewardedState,
                info.NetworkName, info.Revenue, info.CreativeIdentifier);
    // Only noted here. The Reward handlers run in OnRewardedHidden, once the advert has left the
    // screen.
    rewarded = true;
}

void AdManager::OnRewardedClicked(const std::string&, const AdInfo&) {
    watchRewardedState = "clicked";
}

void AdManager::OnRewardedHidden(const std::string& unit, const AdInfo& info) {
    SetDebugStatus(PlacementOf(unit), info.ToString());
    // The watch event is sent once per outcome: OnRewardedReceived has already sent it for a
    // granted reward, so only an advert closed without one reports "canceled".
    if (!rewarded)
        SendAdStateEvent(AnalyticsEvent::EventAMVideoAdsWatch, Rewarded, currentRewardedPlace, "canceled");
    InterstitialTimer = static_cast<float>(TodaySettings.cooldown_rewarded);
    ReloadRewardedAd();
    HidePreloader();
    // Exactly one of the two events is raised, and then the handlers go, so a later request does
    // not reach them.
    if (rewarded)
        Reward();
    else
        Closed();
    RemoveHandlers();
    rewarded = false;
}

// The request ends without a reward, so Closed is raised. Unlike a failed interstitial, this
// counts as a failed attempt, and the reload waits for the back-off delay.
void AdManager::OnRewardedDisplayFailed(const std::string& unit, const ErrorInfo& error, const AdInfo&) {
    SetDebugStatus(PlacementOf(unit), error.ToString());
    Closed();
    RemoveHandlers();
    ++RetryAttemptRewarded;
    Invoke("ReloadRewardedAd", RetryDelay(RetryAttemptRewarded), [this] { ReloadRewardedAd(); });
}

void AdManager::OnRewardedRevenue(const std::string& unit, const AdInfo& info) {
    SendMediationRevenueEvent(Rewarded, unit, info);
}

// ---- Banner

void AdManager::ShowBanner() {
    // The stored level defaults to 0, so a player with no recorded main level gets no banner.
    if (!CanShowAd() || Engine::PlayerPrefs::GetInt(Constants::CurrentMaxMainLevel, 0) <= 0 ||
        !ThirdPartyFlags::MEDIATION_INITIALIZED)
        return;
    // The banner is created on the first show and after DestroyBanner; other calls only make the
    // existing one visible again.
    if (!isBannerInitialized) {
        Sdk().CreateBanner(BannerAndroid, BannerPosition::BottomCenter);
        Sdk().SetBannerBackgroundColor(BannerAndroid, Engine::Color::white());
        isBannerInitialized = true;
        RegisterBannerCallbacks();
    }
    Sdk().ShowBanner(BannerAndroid);
    SetDebugStatus(Banner, "showing");
}

// The banner stays created, so the next ShowBanner brings it back without building it anew.
void AdManager::HideBanner() {
    if (!isInitialized || !isBannerInitialized) return;
    Sdk().HideBanner(BannerAndroid);
    SetDebugStatus(Banner, "hidden");
}

void AdManager::DestroyBanner() {
    if (!isBannerInitialized) return;
    Sdk().DestroyBanner(BannerAndroid);
    // Makes the next ShowBanner create the banner again. The callback flag stays set, so the
    // callbacks are not registered a second time.
    isBannerInitialized = false;
    SetStatus(Banner, "destroyed");
}

void AdManager::LoadBanner() {
    if (!isInitialized) return;
    SetStatus(Banner, "loading");
    Sdk().LoadBanner(BannerAndroid);
    RegisterBannerCallbacks();
}

void AdManager::OnBannerRevenue(const std::string& unit, const AdInfo& info) {
    SendMediationRevenueEvent(Banner, unit, info);
}

// ---- Analytics and revenue

void AdManager::SendAdEvent(const std::string& eventName, const std::string& adType,
                            const std::string& placement, const std::string& result,
                            const std::string& network, double revenue, const std::string& creativeId) const {
    Analytics::AnalyticsUtil::SendEvent(eventName, {{AnalyticsEvent::ParameterAdType, adType},
                                                    {AnalyticsEvent::ParameterPlacement, placement},
                                                    {AnalyticsEvent::ParameterResult, result},
                                                    {AnalyticsEvent::ParameterNetwork, network},
                                                    {AnalyticsEvent::ParameterRevenue, revenue},
                                                    {AnalyticsEvent::ParameterCreativeId, creativeId},
                                                    {AnalyticsEvent::ParameterConnection, Connection()}});
}

// The short form, for steps that have no advert details to report: availability, and a rewarded
// video closed without its reward.
void AdManager::SendAdStateEvent(const std::string& eventName, const std::string& adType,
                                 const std::string& placementName, const std::string& result) {
    Analytics::AnalyticsUtil::SendEvent(eventName, {{"ad_type", adType},
                                                    {"placement", placementName},
                                                    {"result", result},
                                                    {"connection", Connection()}});
}

// Passes one paid impression on to the services, with fewer receivers for some cases. An
// interstitial worth 0.02 goes to attribution, primary analytics, the cloud service if it is
// initialised, and the social service; a banner worth 0.02 stops after primary analytics; a
// revenue of 0 skips attribution only.
void AdManager::SendMediationRevenueEvent(const std::string& type, const std::string& adUnitId,
                                          const AdInfo& info) {
    SetDebugStatus(type, info.ToString());
    const double revenue = info.Revenue;
    // A negative revenue is not an amount that can be reported, so it leaves only the debug status
    // set above.
    if (revenue < 0) return;
    debugInfo += "------------------------------------" + type +
                 "-----------------------------------------------\n" + info.ToString() + "\n";
    if (revenue > 0) ThirdParty::Attribution::Instance().TrackAdRevenue("Applovin", "USD", revenue);
    auto& primary = Analytics::Services::Primary();
    primary.ReportAdRevenue({revenue, "USD", type == Interstitial || type == Rewarded ? type : Banner,
                             info.NetworkName, info.RevenuePrecision, adUnitId});
    primary.SendEventsImmediately();
    // Banner revenue ends here and is not sent to the cloud and social services.
    if (type == Banner) return;
    if (ThirdPartyFlags::CLOUD_INITIALIZED)
        Analytics::Services::Cloud().LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                                {"ad_source", info.NetworkName},
                                                                {"ad_unit_name", info.AdUnitIdentifier},
                                                                {"ad_format", info.AdFormat},
                                                                {"value", revenue},
                                                                {"currency", std::string("USD")}});
    ThirdParty::Social::Instance().LogAppEvent("AdImpression", revenue, {{"ad_type", type}});
    AdUtils::TrackAdRevenueForSocial(revenue, type, info.NetworkName);
}

// ---- Statuses

void AdManager::SetStatus(const std::string& key, const std::string& status) {
    // A status set before Initialize is dropped, because the map does not exist yet.
    if (_lastStatuses) (*_lastStatuses)[key] = status;
}

// Outside debug builds the map keeps only what is written through SetStatus itself, such as
// "loading" and "destroyed".
void AdManager::SetDebugStatus(const std::string& key, const std::string& status) {
    if (Constants::DEBUG_BUILD) SetStatus(key, status);
}

std::string AdManager::GetDebugInfo() const {
    if (!isInitialized) return "not initialized";
    if (!_lastStatuses) return "no info";
    // Uses find so that this const method adds no entries. A key without a status reads, for
    // example, "banner:not available".
    auto line = [&](const std::string& name) {
        auto it = _lastStatuses->find(name);
        return name + ":" + (it == _lastStatuses->end() ? std::string("not available") : it->second) + "\n";
    };
    std::string text;
    for (const auto& p : settings.Placements)
        text += line(p.Name);
    // The collected revenue records come last, after one line for each placement and the two fixed
    // kinds.
    text += line(Interstitial) + line(Banner) + "\n" + debugInfo;
    return text;
}

} // namespace Tamrook::Ads
