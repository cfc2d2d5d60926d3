#pragma once
// The game's one gateway to adverts: interstitials between puzzles, rewarded videos that grant
// something, and the banner of the gameplay screen. It loads adverts through the mediation SDK
// and retries failed loads with a capped exponential back-off, paces interstitials by the
// days-since-install table, turns a rewarded request that finds no video into a short blocking
// wait, reports every advert step to analytics and advert revenue to the analytics, attribution
// and social services. Every SDK callback reaches it through the main-thread queue (AdUtils).
#include "common/utils/SingletonBehaviour.h"
#include "engine/core/Event.h"
#include "services/ads/IGamePreloader.h"
#include "services/ads/InterstitialSettings.h"
#include "services/ads/MediationSdk.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tamrook::Ads {

struct Placement {
    std::string Name;
    std::string AdUnitId;
};

struct Settings {
    std::vector<Placement> Placements; // rewarded ad units by name; "default" is the one shown
};

class AdManager : public Kestrim::Utils::SingletonBehaviour<AdManager> {
public:
    using OnReward = Engine::Event<>;
    using OnClosed = Engine::Event<>;

    // Configured in the scene (template values "InterstitialAndroid", "BannerAndroid",
    // "Placements": [{"Name", "AdUnitId"}], "Loader").
    std::string InterstitialAndroid = "quiltra_interstitial";
    std::string BannerAndroid = "quiltra_banner";
    Settings Android{{{"default", "quiltra_rewarded"}}};
    Engine::Ref<Engine::GameObject> Loader;        // hidden when a pending rewarded request ends unshown
    std::shared_ptr<IGamePreloader> GamePreloader; // plugged in by start-up; may be empty

    // Class-wide state.
    static inline InterstitialSettings InterstitialTimerSettings = InterstitialSettings::BuiltIn();
    static inline TimerSettings TodaySettings;
    static inline float InterstitialTimer = 0;        // seconds until the next interstitial may show
    static inline OnReward Reward;                    // a rewarded advert ended with the reward granted
    static inline OnClosed Closed;                    // a rewarded request ended without reward
    static inline bool InitializeWhenCreated = false; // the SDK was ready before the manager existed
    static void ResetClassState();

    // The ad SDK reported itself started: loads an interstitial now and the rewarded units 7 s later.
    void Initialize();
    static void ApplyTimersSettings(const std::string& json, const Engine::DateTime& installDate);

    // Initialised, adverts not switched off and the network reachable; otherwise runs `callback`.
    bool CanShowAd(const std::function<void()>& callback = nullptr);
    // True when an interstitial is being shown; in every false case `onClose` has run.
    bool ShowInterstitial(const std::string& place, std::function<void()> onShow,
                          std::function<void()> onClose);
    // Always true. Subscribe one handler to Reward and one to Closed after calling it; exactly one
    // of them runs when the request ends.
    bool ShowRewardedFor(const std::string& place, std::function<void()> onShow);
    bool IsReardedAvailable(const std::string& place) const; // the "default" unit is ready

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void LoadBanner();

    void CancelLoading(); // ends a pending rewarded request once it may be cancelled
    bool IsScheduled() const { return scheduled; }
    bool CanCancel() const { return canCancel; }
    std::string GetDebugInfo() const;

    bool IsInitialized() const { return isInitialized; }
    bool IsBannerInitialized() const { return isBannerInitialized; }
    int RetryAttemptRewarded = 0, RetryAttemptInterstitial = 0; // consecutive failed loads

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Start() override;
    void OnInstanceDestroy() override;

private:
    using Statuses = std::map<std::string, std::string>;

    void LoadInterstitial();
    void LoadRewardedAds();
    void LoadRewardedAd(const std::string& name);
    void ReloadRewardedAd() { LoadRewardedAd("default"); }
    std::string RewardedUnit(const std::string& name) const;    // "" when no placement has the name
    std::string PlacementOf(const std::string& adUnitId) const; // "default" when none has the unit
    static float RetryDelay(int attempt);                       // 2^min(6, attempt) seconds

    void RegisterInterstitialCallbacks();
    void RegisterRewardedCallbacks();
    void RegisterBannerCallbacks();
    // An SDK callback that captures its arguments and hands `handle` to the main-thread queue;
    // it does nothing once the manager is gone.
    template <class... A>
    std::function<void(const A&...)> Queued(void (AdManager::*handle)(const A&...)) const;

    void OnInterstitialLoaded(const std::string& unit, const AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& unit, const ErrorInfo& error);
    void OnInterstitialHidden(const std::string& unit, const AdInfo& info);
    void OnInterstitialDisplayFailed(const std::string& unit, const ErrorInfo& error, const AdInfo& info);
    void OnInterstitialClicked(const std::string& unit, const AdInfo& info);
    void OnInterstitialRevenue(const std::string& unit, const AdInfo& info);
    void OnRewardedLoaded(const std::string& unit, const AdInfo& info);
    void OnRewardedLoadFailed(const std::string& unit, const ErrorInfo& error);
    void OnRewardedReceived(const std::string& unit, const AdInfo& info);
    void OnRewardedHidden(const std::string& unit, const AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& unit, const ErrorInfo& error, const AdInfo& info);
    void OnRewardedClicked(const std::string& unit, const AdInfo& info);
    void OnRewardedRevenue(const std::string& unit, const AdInfo& info);
    void OnBannerRevenue(const std::string& unit, const AdInfo& info);
    void OnAnyDisplayed(const std::string& unit, const AdInfo& info);

    void SendMediationRevenueEvent(const std::string& type, const std::string& adUnitId, const AdInfo& info);
    void SendAdEvent(const std::string& eventName, const std::string& adType, const std::string& placement,
                     const std::string& result, const std::string& network, double revenue,
                     const std::string& creativeId) const;
    static void SendAdStateEvent(const std::string& eventName, const std::string& adType,
                                 const std::string& placementName, const std::string& result);

    void ShowRewardedNow(const std::string& adUnitId); // onShow, show, "video_ads_started", timer
    Engine::Routine WaitRoutine();
    void EndPendingRequest();     // time-out or cancel: Closed, handlers dropped, Loader hidden
    void HidePreloader();         // hides the game preloader and forgets its callback
    static void RemoveHandlers(); // of Reward and Closed
    void SetStatus(const std::string& key, const std::string& status);
    void SetDebugStatus(const std::string& key, const std::string& status); // debug builds only

    Settings settings;
    bool callbacksInterstitialHasSet = false, callbacksRewardedHasSet = false, callbacksBannerHasSet = false;
    std::string placementInterstitialName;
    std::string lastInterstitialNetwork = "none", lastInterstitialCreativeId = "none";
    double lastInterstitialRevenue = 0;
    std::string lastRewardedNetwork = "none", lastRewardedCreativeId = "none";
    double lastRewardedRevenue = 0;
    bool isBannerInitialized = false;
    std::function<void()> OnRewardedShow;
    std::function<void()> OnInterstitialClosed;
    std::unique_ptr<Statuses> _lastStatuses;
    std::string watchInterstitialState = "watched", watchRewardedState = "watched";
    std::string startInterstitialState = "start", startRewardedState = "start";
    std::string currentRewardedPlace = "default";
    bool isInitialized = false;
    bool rewarded = false;
    bool scheduled = false;
    bool canCancel = false;
    Engine::Coroutine waitRoutine;
    std::string debugInfo;
};

} // namespace Tamrook::Ads
