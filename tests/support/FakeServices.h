/*
 * Calls on these doubles write to public fields, which a test reads back, or sets beforehand to
 * steer the next answer. Answers travel by two routes. Some run inside the call itself or inside a
 * helper the test calls, as with the preloader's hide callback, the Fire helpers and the deferred
 * app link. Others, in the cloud services and the remote configuration, go through
 * Engine::MainThread::Post, so a test has to let that queue run before it checks the result. The
 * doubles share no state with each other.
 */
#pragma once
// Test doubles of the outside services and of the interfaces the services layer declares: each
// records what it was asked, and the mediation SDK and the remote configuration answer only when
// the test says so. Put in with the services' SetInstance functions; GameTest puts the local ones
// back after each test.
#include "common/remoteconfig/IRemoteConfig.h"
#include "common/thirdparty/CrashReporting.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "services/ads/IGamePreloader.h"
#include "services/ads/MediationSdk.h"
#include "services/analytics/AnalyticsServices.h"
#include "services/analytics/AnalyticsUtil.h"
#include "services/thirdparty/Attribution.h"
#include "services/thirdparty/CloudServices.h"
#include "services/thirdparty/SocialSdk.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

// The popup manager's game preloader as the ad manager sees it.
struct FakeGamePreloader : Tamrook::Ads::IGamePreloader {
    bool showing = false;
    // Only accepted show requests count in shows, while hides counts every call, even with nothing
    // showing. Show, show, hide, hide with a callback on the first show gives shows 1, hides 2,
    // callbacksRun 1.
    int shows = 0, hides = 0, callbacksRun = 0, callbacksForgotten = 0;
    bool lastAutoHide = false;
    float lastTimeout = 0;
    std::function<void()> callback;
    // Nothing here acts on autoHide or timeout; they are kept for the test to check, and the
    // preloader stays up until HideGamePreloader is called. An ignored request leaves the first
    // one's values and callback in place, and its own onHide is dropped.
    void ShowGamePreloader(bool autoHide, float timeout, std::function<void()> onHide) override {
        if (showing) return; // a second request while one shows is ignored
        showing = true;
        ++shows;
        lastAutoHide = autoHide;
        lastTimeout = timeout;
        callback = std::move(onHide);
    }
    void HideGamePreloader() override {
        showing = false;
        ++hides;
        // The callback is moved out and the member cleared before the call, because the callback
        // may itself show the preloader again. Clearing afterwards would wipe the callback that
        // the nested show had just stored, and a nested hide could run the same one twice.
        if (auto c = std::move(callback)) {
            callback = nullptr;
            ++callbacksRun;
            c();
        }
    }
    // The preloader stays showing; only the callback goes, so a later hide runs nothing. A call
    // with no callback pending is not counted.
    void RemovePreloaderCallback() override {
        if (callback) ++callbacksForgotten;
        callback = nullptr;
    }
};

// A mediation SDK that records every call; the test makes it answer with the Fire... helpers
// (from the calling thread: the callbacks only queue work).
struct FakeMediation : Tamrook::Ads::IMediationSdk {
    using AdKind = Tamrook::Ads::AdKind;
    // InitializeSdk sets its flag but does not run this. The test calls it to play the end of
    // initialization, so it can check what happens in between.
    std::function<void()> initCompletion;
    bool initialized = false, verbose = false, consent = false;
    std::map<AdKind, Tamrook::Ads::AdCallbacks> callbacks;
    // Each SetCallbacks replaces the whole set for its kind, so a count above 1 is the only trace
    // of a repeated registration.
    std::map<AdKind, int> callbackRegistrations;
    std::vector<std::pair<std::string, float>> loads; // ad unit and the game time of the request
    // Interstitial and rewarded shows go into one list in call order, told apart by ad unit only.
    // Banner calls are logged as text, such as "create " followed by the unit, so their order can
    // be compared too.
    std::vector<std::string> shows, bannerCalls;
    // Units that were reported loaded and not shown since. FireLoaded adds a unit and Show takes
    // it out; a failed load leaves the set as it was.
    std::set<std::string> ready;

    void SetSdkInitializedCallback(std::function<void()> c) override { initCompletion = std::move(c); }
    void SetVerboseLogging(bool on) override { verbose = on; }
    void SetHasUserConsent(bool on) override { consent = on; }
    void InitializeSdk() override { initialized = true; }
    bool IsInitialized() const override { return initialized; }
    int debuggerShown = 0;
    void ShowMediationDebugger() override { ++debuggerShown; }
    void SetCallbacks(AdKind kind, Tamrook::Ads::AdCallbacks c) override {
        callbacks[kind] = std::move(c);
        ++callbackRegistrations[kind];
    }
    void LoadInterstitial(const std::string& unit) override { Load(unit); }
    bool IsInterstitialReady(const std::string& unit) const override { return ready.count(unit) > 0; }
    void ShowInterstitial(const std::string& unit) override { Show(unit); }
    void LoadRewardedAd(const std::string& unit) override { Load(unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return ready.count(unit) > 0; }
    void ShowRewardedAd(const std::string& unit) override { Show(unit); }
    void CreateBanner(const std::string& unit, Tamrook::Ads::BannerPosition) override {
        bannerCalls.push_back("create " + unit);
    }
    void SetBannerBackgroundColor(const std::string& unit, Engine::Color c) override {
        // Only white is told apart; every other colour is logged as "other".
        bannerCalls.push_back("background " + unit + (c == Engine::Color::white() ? " white" : " other"));
    }
    void ShowBanner(const std::string& unit) override { bannerCalls.push_back("show " + unit); }
    void HideBanner(const std::string& unit) override { bannerCalls.push_back("hide " + unit); }
    void DestroyBanner(const std::string& unit) override { bannerCalls.push_back("destroy " + unit); }
    void LoadBanner(const std::string& unit) override { bannerCalls.push_back("load " + unit); }

    void Load(const std::string& unit);
    // One load serves one show: the unit is no longer ready afterwards. Readiness is not checked
    // and no callback runs, so the test fires the hidden, revenue or reward answers itself, in the
    // order it wants to try.
    void Show(const std::string& unit) {
        shows.push_back(unit);
        ready.erase(unit);
    }
    int LoadsOf(const std::string& unit) const {
        int n = 0;
        for (const auto& [u, t] : loads)
            n += u == unit;
        return n;
    }

    // Revenue and creative can be varied to tell one ad from another; the remaining fields are
    // fixed, and the format reads REWARDED whatever unit is passed.
    static Tamrook::Ads::AdInfo Info(const std::string& unit, double revenue = 0.02,
                                     const std::string& creative = "creative-1") {
        Tamrook::Ads::AdInfo info;
        info.AdUnitIdentifier = unit;
        info.AdFormat = "REWARDED";
        info.NetworkName = "FakeNet";
        info.CreativeIdentifier = creative;
        info.Revenue = revenue;
        info.RevenuePrecision = "exact";
        return info;
    }
    // The SDK's answers; `ready` follows what a real SDK would report.
    void FireLoaded(AdKind kind, const std::string& unit, const Tamrook::Ads::AdInfo& info) {
        // The unit becomes ready before the callback runs, so code that asks for readiness from
        // inside OnLoaded gets true. A kind with no callbacks registered gets an empty set from
        // the map, and nothing is called.
        ready.insert(unit);
        if (auto& c = callbacks[kind].OnLoaded) c(unit, info);
    }
    void FireLoadFailed(AdKind kind, const std::string& unit) {
        if (auto& c = callbacks[kind].OnLoadFailed) c(unit, {204, "No fill"});
    }
    void FireDisplayFailed(AdKind kind, const std::string& unit) {
        if (auto& c = callbacks[kind].OnDisplayFailed) c(unit, {-23, "failed"}, Info(unit));
    }
    void FireClicked(AdKind kind, const std::string& unit) {
        if (auto& c = callbacks[kind].OnClicked) c(unit, Info(unit));
    }
    void FireHidden(AdKind kind, const std::string& unit, const Tamrook::Ads::AdInfo& info) {
        if (auto& c = callbacks[kind].OnHidden) c(unit, info);
    }
    void FireRevenue(AdKind kind, const std::string& unit, const Tamrook::Ads::AdInfo& info) {
        if (auto& c = callbacks[kind].OnRevenuePaid) c(unit, info);
    }
    // Takes no kind, since only the rewarded callbacks are looked up. It does not hide the ad;
    // FireHidden does that separately.
    void FireReward(const std::string& unit, const Tamrook::Ads::AdInfo& info) {
        if (auto& c = callbacks[AdKind::Rewarded].OnRewardReceived) c(unit, info);
    }
};

struct FakePrimary : Tamrook::Analytics::IPrimaryAnalytics {
    std::vector<Tamrook::Analytics::PrimaryActivation> activations;
    std::vector<std::pair<std::string, nlohmann::json>> events; // name and its parameters
    std::vector<Tamrook::Analytics::PrimaryAdRevenue> revenues;
    int flushes = 0;
    void Activate(const Tamrook::Analytics::PrimaryActivation& a) override { activations.push_back(a); }
    void ReportEvent(const std::string& name, const std::string& json) override {
        // With exceptions off, text that is not valid JSON is stored as a discarded value instead
        // of throwing, so the event still appears under its name.
        events.emplace_back(name, nlohmann::json::parse(json, nullptr, false));
    }
    void ReportAdRevenue(const Tamrook::Analytics::PrimaryAdRevenue& r) override { revenues.push_back(r); }
    void SendEventsImmediately() override { ++flushes; }

    // Copies of the parameters of each event with this name, in report order; empty when there was
    // none.
    std::vector<nlohmann::json> Named(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& [n, p] : events)
            if (n == name) found.push_back(p);
        return found;
    }
};

struct FakeCrashReporter : Tamrook::ThirdParty::ICrashReporter {
    std::vector<std::string> reports;
    void LogException(const std::string& text) override { reports.push_back(text); }
};

struct FakeCloud : Tamrook::Analytics::ICloudAnalytics {
    std::vector<std::pair<std::string, std::vector<Tamrook::Analytics::CloudParameter>>> events;
    void LogEvent(const std::string& name,
                  const std::vector<Tamrook::Analytics::CloudParameter>& p) override {
        events.emplace_back(name, p);
    }
};

struct FakeAttribution : Tamrook::ThirdParty::IAttribution {
    // Network, currency and amount, in the order TrackAdRevenue takes them.
    std::vector<std::tuple<std::string, std::string, double>> reports;
    void TrackAdRevenue(const std::string& network, const std::string& currency, double amount) override {
        reports.emplace_back(network, currency, amount);
    }
};

struct FakeSocial : Tamrook::ThirdParty::ISocialSdk {
    // Starts true, so callers find the SDK ready. To follow the other path, set it to false; Init
    // then only keeps the completion, and the test sets the flag and calls pendingInit.
    bool initialized = true;
    std::function<void()> pendingInit;
    int activations = 0;
    std::vector<std::tuple<std::string, std::optional<double>, nlohmann::json>> appEvents;
    std::vector<std::pair<double, nlohmann::json>> purchases;
    Tamrook::ThirdParty::AppLinkResult appLink;
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> done) override { pendingInit = std::move(done); }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(const std::string& name, std::optional<double> value,
                     const Tamrook::ThirdParty::SocialParameters& p) override {
        appEvents.emplace_back(name, value, p);
    }
    // The second argument is not recorded, so purchases cannot show what was passed there.
    void LogPurchase(double amount, const std::string&,
                     const Tamrook::ThirdParty::SocialParameters& p) override {
        purchases.emplace_back(amount, p);
    }
    // Answers before returning, so appLink has to be set before the code under test asks.
    void FetchDeferredAppLinkData(std::function<void(Tamrook::ThirdParty::AppLinkResult)> callback) override {
        callback(appLink);
    }
};

struct FakeCloudServices : Tamrook::ThirdParty::ICloudServices {
    Tamrook::ThirdParty::DependencyStatus status = Tamrook::ThirdParty::DependencyStatus::Available;
    bool collection = false, handlers = false;
    std::string userId, crashUserId;
    int removals = 0;
    void CheckAndFixDependenciesAsync(std::function<void(Tamrook::ThirdParty::DependencyStatus)> c) override {
        // The status is copied when the check is requested, so changing it afterwards affects only
        // later checks. The queued work holds no pointer to this object.
        Engine::MainThread::Post([c, s = status] { c(s); });
    }
    void SetAnalyticsCollectionEnabled(bool on) override { collection = on; }
    void SetUserId(const std::string& id) override { userId = id; }
    void SetCrashUserId(const std::string& id) override { crashUserId = id; }
    // The handlers themselves are not kept, only the fact that some were added, so this double
    // cannot deliver a token or a message.
    void AddMessagingHandlers(TokenHandler, MessageHandler) override { handlers = true; }
    void RemoveMessagingHandlers() override {
        handlers = false;
        ++removals;
    }
    std::optional<std::string> token = "token-1"; // empty: the request faults
    void GetInstallationTokenAsync(InstallationTokenHandler done) override {
        // With no token the handler gets false and an empty text. A token that holds an empty
        // string still counts as success.
        Engine::MainThread::Post([done, t = token] { done(t.has_value(), t.value_or("")); });
    }
};

// An in-memory remote configuration whose fetch ends as the test sets it, on the main thread.
struct FakeRemoteConfig : Tamrook::ThirdParty::IRemoteConfig {
    using Status = Tamrook::ThirdParty::LastFetchStatus;
    using Reason = Tamrook::ThirdParty::FetchFailureReason;
    // What a fetch would bring, and what reads see. Values set in document stay invisible to Keys
    // and GetValue until ActivateAsync copies them over.
    std::vector<std::pair<std::string, std::string>> document, active;
    Status outcome = Status::Success, status = Status::Pending;
    // Reported just as set and not tied to outcome, so a test of a failed fetch sets both.
    Reason reason = Reason::None;
    bool failReads = false; // GetValue throws, as a broken client would
    std::vector<double> expirations;
    void FetchAsync(double expiration, std::function<void()> done) override {
        expirations.push_back(expiration);
        // The outcome is read when the queued work runs, so it can still be changed after the
        // request. The work uses this object, which must therefore outlive it. The status is
        // updated before done, so the completion sees the new one.
        Engine::MainThread::Post([this, done] {
            status = outcome;
            done();
        });
    }
    void ActivateAsync(std::function<void(bool)> done) override {
        // The values change at once, while the completion is queued. Neither the copy nor the true
        // it reports depends on how the last fetch ended.
        active = document;
        Engine::MainThread::Post([done] { done(true); });
    }
    Status lastFetchStatus() const override { return status; }
    Reason lastFetchFailureReason() const override { return reason; }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [k, v] : active)
            keys.push_back(k);
        return keys;
    }
    Tamrook::ThirdParty::RemoteConfigValue GetValue(const std::string& key) const override {
        // Checked before the lookup, so unknown keys throw as well.
        if (failReads) throw std::runtime_error("remote value \"" + key + "\" cannot be read");
        for (const auto& [k, v] : active)
            if (k == key) return {key, v};
        // An unknown key is no error and gives an empty value. If a key is listed twice, the first
        // entry wins here, though Keys returns both.
        return {key, ""};
    }
};

// Asking for a load does not make the unit ready; that takes FireLoaded. Times are in game time,
// so loads at 2 and 6 seconds show a wait of 4. The inline keyword lets several test sources
// include this definition.
inline void FakeMediation::Load(const std::string& unit) {
    loads.emplace_back(unit, Engine::Time::time());
}

} // namespace TestSupport
