#pragma once
// The local test ad network behind the mediation interface. It answers loads after the configured
// delay, fills the configured share of them, and calls back from its own worker thread as a real
// SDK does. Delays run on the engine's unscaled frame time (real time in a window, virtual time
// headless and in tests): each frame the due work is handed to the worker. Full-screen adverts show the test
// advert view over the game (a picture, "Test advert", a countdown, then a close button; a rewarded advert
// grants its reward only when it was watched to the end); banners show the banner view at the bottom. Revenue
// comes with the network's name, a creative id and its precision. With `instant` set, adverts finish at once,
// watched to the end, without a view (scripted and headless runs).
#include "engine/core/Object.h"
#include "services/ServiceSettings.h"
#include "services/ads/MediationSdk.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace Tamrook::Ads {

class TestAdvertView;
class TestBannerView;

class TestAdNetwork : public IMediationSdk, public std::enable_shared_from_this<TestAdNetwork> {
public:
    static constexpr const char* NetworkName = "Quiltra Test Network";

    explicit TestAdNetwork(ThirdParty::TestAdNetworkSettings settings);
    ~TestAdNetwork() override; // stops the worker (callbacks not yet made are dropped), closes views

    void SetSdkInitializedCallback(std::function<void()> completion) override;
    void SetVerboseLogging(bool enabled) override { verbose_ = enabled; }
    void SetHasUserConsent(bool consented) override { consent_ = consented; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void SetCallbacks(AdKind kind, AdCallbacks callbacks) override;

    void LoadInterstitial(const std::string& adUnitId) override { Load(AdKind::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override { return IsReady(adUnitId); }
    void ShowInterstitial(const std::string& adUnitId) override {
        ShowFullscreen(AdKind::Interstitial, adUnitId);
    }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(AdKind::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override { return IsReady(adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) override { ShowFullscreen(AdKind::Rewarded, adUnitId); }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void LoadBanner(const std::string& adUnitId) override { Load(AdKind::Banner, adUnitId); }

    const ThirdParty::TestAdNetworkSettings& settings() const { return settings_; }
    bool hasUserConsent() const { return consent_; }
    TestAdvertView* advertOnScreen() const; // the full-screen advert shown now, if any
    TestBannerView* banner(const std::string& adUnitId) const;
    // Closes the advert on screen as a player leaving it early would (no reward); false when none.
    bool SkipAdvert();

private:
    struct Unit {
        AdKind kind = AdKind::Interstitial;
        bool ready = false;
        AdInfo info;              // of the loaded (or shown) advert
        bool revenuePaid = false; // banners: this load's impression was paid
    };
    void Load(AdKind kind, const std::string& adUnitId);
    bool IsReady(const std::string& adUnitId) const;
    void ShowFullscreen(AdKind kind, const std::string& adUnitId);
    void AdvertClosed(AdKind kind, const std::string& adUnitId, const AdInfo& info, bool watchedToEnd);
    void AdvertClicked(AdKind kind, const std::string& adUnitId, const AdInfo& info);
    void PayBannerIfShown(const std::string& adUnitId);
    AdInfo NewAdvert(AdKind kind, const std::string& adUnitId);

    // Runs `job` on the worker thread, after the jobs posted before it. Any thread.
    void Post(std::function<void()> job);
    // Runs `job` on the worker thread once `seconds` of frame time have passed. Main thread.
    void PostAfter(double seconds, std::function<void()> job);
    // Each frame: due delayed jobs go to the worker, and the frame waits (briefly, bounded) until
    // the worker has run everything it was given, so a callback reaches the main-thread queue on a
    // known frame however the threads are scheduled (virtual time must not run ahead of it).
    void ReleaseDueJobs();
    // Calls the callback `pick` of `kind` on the worker thread.
    template <class Pick, class... A> void Callback(AdKind kind, Pick pick, A... args);
    void Run();

    ThirdParty::TestAdNetworkSettings settings_;
    std::atomic<bool> initialized_ = false;
    bool verbose_ = false, consent_ = false;

    mutable std::mutex mutex_; // guards everything below up to the views
    std::condition_variable wake_;
    std::condition_variable idle_;           // the worker has nothing queued or running
    std::deque<std::function<void()>> jobs_; // for the worker, in order
    bool running_ = false;                   // the worker is inside a job
    bool stopping_ = false;
    std::function<void()> initCompletion_;
    std::array<AdCallbacks, 3> callbacks_;
    std::map<std::string, Unit> units_;
    std::mt19937 random_;
    uint64_t creatives_ = 0;
    std::thread worker_;

    // Main thread only.
    std::multimap<double, std::function<void()>> delayed_; // by the unscaled time they are due
    int frameHook_ = 0;
    Engine::Ref<TestAdvertView> advertView_;
    std::map<std::string, Engine::Ref<TestBannerView>> banners_;
};

} // namespace Tamrook::Ads
