/*
 * Drives AdManager through a fake mediation SDK and checks what it loads, shows, reports and
 * raises. SetUp installs the fakes before it creates the manager; a test then calls Start(), fires
 * an SDK answer on the fake and calls Drain() to run the callbacks queued for the main thread
 * before it checks the result. Retry delays, cooldowns and time-outs are measured in game time,
 * which moves only as frames are stepped. The Reward and Closed events and the interstitial timer
 * are static members of AdManager, while the fakes record the calls they receive.
 */
#include "services/ads/AdManager.h"
#include "common/Constants.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ads/AdUtils.h"
#include "support/EngineFixture.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Tamrook::Ads::AdKind;
using Tamrook::Ads::AdManager;
using Tamrook::ThirdParty::ThirdPartyFlags;
using TestSupport::FakeMediation;

namespace {

constexpr const char* Inter = "quiltra_interstitial";
constexpr const char* RewardedUnit = "quiltra_rewarded";

class AdManagerTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    // SetUp installs these same objects as the service instances, so a test can fire callbacks on
    // them and read back what the manager sent.
    std::shared_ptr<FakeMediation> sdk = std::make_shared<FakeMediation>();
    std::shared_ptr<TestSupport::FakePrimary> primary = std::make_shared<TestSupport::FakePrimary>();
    std::shared_ptr<TestSupport::FakeCloud> cloud = std::make_shared<TestSupport::FakeCloud>();
    std::shared_ptr<TestSupport::FakeAttribution> attribution =
        std::make_shared<TestSupport::FakeAttribution>();
    std::shared_ptr<TestSupport::FakeSocial> social = std::make_shared<TestSupport::FakeSocial>();
    std::shared_ptr<TestSupport::FakeGamePreloader> preloader =
        std::make_shared<TestSupport::FakeGamePreloader>();
    // Belongs to its game object, not to the fixture: once that object is destroyed, the pointer
    // must not be used again.
    AdManager* ads = nullptr;
    int rewards = 0, closes = 0;

    void SetUp() override {
        // The base fixture goes first, then the fakes, then the component, so the manager finds no
        // other services from the moment it exists. The preloader is assigned before the first
        // frame runs.
        GameTest::SetUp();
        Engine::PlayerPrefs::Reload();
        Tamrook::Ads::Mediation::SetInstance(sdk);
        Tamrook::Analytics::Services::SetPrimary(primary);
        Tamrook::Analytics::Services::SetCloud(cloud);
        Tamrook::ThirdParty::Attribution::SetInstance(attribution);
        Tamrook::ThirdParty::Social::SetInstance(social);
        ads = Engine::GameObject::Create("Ads")->AddComponent<AdManager>();
        ads->GamePreloader = preloader;
        Frames(1);
    }
    // The flag says that the SDK is ready, but by itself starts nothing: loads begin with
    // Initialize().
    void Start() {
        ThirdPartyFlags::MEDIATION_INITIALIZED = true;
        ads->Initialize();
    }
    static void Drain() { Tamrook::Ads::AdUtils::UpdateThreadStack(); }
    // Steps frames until `done` holds, at most `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before the clock. If it already holds, no frame is stepped, and
        // if it comes true on the frame that passes the limit, that still counts. With a step of
        // 0.5 and a limit of 8 from time 0, the last test is made at 8.5. A condition that is
        // never true turns the call into a plain wait.
        const float end = Engine::Time::time() + seconds;
        while (!done()) {
            if (Engine::Time::time() > end) return false;
            Frames(1);
        }
        return true;
    }
    // A finished request drops its handlers, so they have to be added for the request under test.
    // Tests that check the counters call this after ShowRewardedFor and before they fire the
    // outcome.
    void Listen() {
        AdManager::Reward.Add([this] { ++rewards; });
        AdManager::Closed.Add([this] { ++closes; });
    }
    // A loaded rewarded video, after the 7-second wait for the first rewarded load.
    void LoadRewarded(double revenue = 0.02) {
        // The load has to be requested before the fake answers it; 8 seconds leave room for the
        // 7-second wait. ASSERT_TRUE leaves only this helper on failure, so the calling test would
        // carry on.
        ASSERT_TRUE(StepUntil([&] { return sdk->LoadsOf(RewardedUnit) > 0; }, 8));
        sdk->FireLoaded(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit, revenue));
        Drain();
    }
    // An event that was never sent gives null JSON, so a comparison of its fields with a text
    // cannot pass by accident.
    nlohmann::json LastEvent(const std::string& name) const {
        auto found = primary->Named(name);
        return found.empty() ? nlohmann::json() : found.back();
    }
};

TEST_F(AdManagerTest, FailedLoadsRetryAfterTwoToSixtyFourSecondsAndASuccessResetsTheDelay) {
    // Half a second divides each expected delay exactly and has no rounding error in binary, which
    // is why a tolerance of 0.01 is enough below.
    Engine::Time::SetFixedStep(0.5f);
    Start();
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        const std::string unit = kind == AdKind::Interstitial ? Inter : RewardedUnit;
        SCOPED_TRACE(unit);
        // The interstitial has its first load straight after Start(), so its pass begins at once.
        // The rewarded load is requested while the interstitial pass steps through its long
        // delays; nothing answers it, so its count is still 1 when its own pass begins.
        ASSERT_TRUE(StepUntil([&] { return sdk->LoadsOf(unit) == 1; }, 8));
        std::vector<float> delays;
        // Fails one load and records the game time until the next request. The limit of 70 lies
        // above the longest delay, 64. A failed ASSERT_TRUE leaves only the lambda and adds no
        // delay, so the size of the list is checked before its values are used.
        auto failAndMeasure = [&] {
            const int before = sdk->LoadsOf(unit);
            const float failedAt = Engine::Time::time();
            sdk->FireLoadFailed(kind, unit);
            Drain();
            ASSERT_TRUE(StepUntil([&] { return sdk->LoadsOf(unit) == before + 1; }, 70));
            delays.push_back(Engine::Time::time() - failedAt);
        };
        for (int i = 0; i < 7; ++i)
            failAndMeasure();
        // The delay doubles from 2 with each failure in a row and stops at 64: the sixth failure
        // reaches the cap and the seventh stays there.
        const float expected[] = {2, 4, 8, 16, 32, 64, 64};
        ASSERT_EQ(delays.size(), 7u);
        for (size_t i = 0; i < delays.size(); ++i)
            EXPECT_NEAR(delays[i], expected[i], 0.01f) << "failure " << i + 1;
        sdk->FireLoaded(kind, unit, FakeMediation::Info(unit));
        Drain();
        // The list is emptied so that the next entry is the first failure after the success.
        // Without a reset of the attempt count it would be 64 again, not 2.
        delays.clear();
        failAndMeasure();
        ASSERT_EQ(delays.size(), 1u);
        EXPECT_NEAR(delays[0], 2.f, 0.01f) << "a success resets the delay";
    }
}

TEST_F(AdManagerTest, TheRewardedLoadStartsSevenSecondsAfterInitialize) {
    Engine::Time::SetFixedStep(0.1f);
    Frames(1);
    // Taken before Start(), so the measured span begins at Initialize().
    const float started = Engine::Time::time();
    Start();
    EXPECT_EQ(sdk->LoadsOf(Inter), 1) << "the interstitial loads at once";
    EXPECT_EQ(sdk->LoadsOf(RewardedUnit), 0);
    ASSERT_TRUE(StepUntil([&] { return sdk->LoadsOf(RewardedUnit) == 1; }, 8));
    // The request can be noticed only at a frame boundary, so it may appear up to one step of 0.1
    // late; the tolerance is just above that.
    EXPECT_NEAR(Engine::Time::time() - started, 7.f, 0.11f);
}

TEST_F(AdManagerTest, NothingLoadsOrShowsBeforeInitialize) {
    // The flag is set but Initialize() is not called, which shows that the flag alone is not
    // enough. The refused request still runs its close callback before it returns, so a caller
    // that continues from that callback is not left waiting.
    ThirdPartyFlags::MEDIATION_INITIALIZED = true;
    int closed = 0;
    EXPECT_FALSE(ads->ShowInterstitial("start", nullptr, [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads->GetDebugInfo(), "not initialized");
    Frames(10);
    EXPECT_TRUE(sdk->loads.empty());
}

TEST_F(AdManagerTest, InterstitialsShowAtStartAndRightAfterOneButNotWithinThirtySecondsOfARewarded) {
    Start();
    int shown = 0, closed = 0;
    // The same request is used for each step below, so a different answer can come only from the
    // state of the manager.
    auto request = [&] {
        return ads->ShowInterstitial(
            "Start", [&] { ++shown; }, [&] { ++closed; });
    };
    sdk->FireLoaded(AdKind::Interstitial, Inter, FakeMediation::Info(Inter, 0.01, "inter-1"));
    Drain();
    ASSERT_TRUE(request());
    EXPECT_EQ(shown, 1);
    // A successful show runs the first callback at once but holds back the close callback until
    // the SDK reports the advert hidden.
    EXPECT_EQ(closed, 0);
    const auto started = LastEvent("video_ads_started");
    EXPECT_EQ(started["ad_type"], "interstitial");
    EXPECT_EQ(started["placement"], "start") << "the place in lower case";
    EXPECT_EQ(started["creative_id"], "inter-1");
    // The connection is reported as text: "1" while the network is reachable, "0" when it is not,
    // as the reachability test below checks.
    EXPECT_EQ(started["connection"], "1");
    sdk->FireHidden(AdKind::Interstitial, Inter, FakeMediation::Info(Inter));
    Drain();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(LastEvent("video_ads_watch")["result"], "watched");
    // One load came from Initialize() and one from the hidden callback.
    EXPECT_EQ(sdk->LoadsOf(Inter), 2) << "the next interstitial loads after one closes";

    // Cooldown 0: the next one may show at once.
    sdk->FireLoaded(AdKind::Interstitial, Inter, FakeMediation::Info(Inter));
    Drain();
    ASSERT_TRUE(request());
    sdk->FireHidden(AdKind::Interstitial, Inter, FakeMediation::Info(Inter));
    Drain();

    // After a rewarded advert the timer is 30 s.
    LoadRewarded();
    Listen();
    ads->ShowRewardedFor("double_reward", nullptr);
    // The timer is set when the rewarded video is shown; the video has not been hidden at this
    // point.
    EXPECT_EQ(AdManager::InterstitialTimer, 30.f);
    sdk->FireLoaded(AdKind::Interstitial, Inter, FakeMediation::Info(Inter));
    Drain();
    // The two interstitials above have each raised the count, so it starts again at zero for the
    // refusal.
    closed = 0;
    // An interstitial is loaded here, so only the timer can be the reason for the refusal. The
    // refusal does not use up the loaded advert: the same one is shown once the timer is zero.
    EXPECT_FALSE(request());
    EXPECT_EQ(closed, 1) << "a refused request has run its close callback";
    AdManager::InterstitialTimer = 0; // start-up lowers it every frame
    EXPECT_TRUE(request());
}

TEST_F(AdManagerTest, AnInterstitialThatIsNotReadyOrFailsToShowStillEndsWithItsCloseCallback) {
    Start();
    int closed = 0;
    // Nothing is loaded yet, so this is refused at once with false. The second request below
    // returns true and fails only later, in the SDK callback. Both ways run the close callback
    // once, hence the counts 1 and 2.
    EXPECT_FALSE(ads->ShowInterstitial("start", nullptr, [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(LastEvent("video_ads_available")["result"], "not_available");
    sdk->FireLoaded(AdKind::Interstitial, Inter, FakeMediation::Info(Inter));
    Drain();
    ASSERT_TRUE(ads->ShowInterstitial("start", nullptr, [&] { ++closed; }));
    EXPECT_EQ(LastEvent("video_ads_available")["result"], "success");
    sdk->FireDisplayFailed(AdKind::Interstitial, Inter);
    Drain();
    EXPECT_EQ(closed, 2);
    // No time is stepped between the failure and this check, so the new load does not go through
    // the retry delay. A rewarded display failure does wait, as a later test shows.
    EXPECT_EQ(sdk->LoadsOf(Inter), 2) << "a display failure loads the next one at once";
}

TEST_F(AdManagerTest, ARewardedRequestWithoutAVideoWaitsAndTimesOutWithClosed) {
    Start();
    auto* loader = Engine::GameObject::Create("Loader");
    ads->Loader = loader;
    // True here means that the request was accepted, not that a video is on screen: it is now
    // scheduled and waits behind the preloader.
    ASSERT_TRUE(ads->ShowRewardedFor("hint_puzzles", nullptr));
    Listen();
    EXPECT_TRUE(ads->IsScheduled());
    EXPECT_TRUE(preloader->showing);
    EXPECT_TRUE(preloader->lastAutoHide);
    EXPECT_EQ(preloader->lastTimeout, 5.f);
    const auto available = LastEvent("video_ads_available");
    EXPECT_EQ(available["ad_type"], "rewarded");
    EXPECT_EQ(available["placement"], "hint_puzzles");
    EXPECT_EQ(available["result"], "not_available");

    // A plain wait that ends just short of the 5-second time-out. Together with the next check,
    // which allows about half a second more, it pins the time-out from both sides.
    StepUntil([] { return false; }, 4.9f);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(StepUntil([&] { return closes > 0; }, 0.5f));
    // Further frames would reveal a second Closed from the same request.
    Frames(30);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(ads->IsScheduled());
    EXPECT_FALSE(preloader->showing);
    EXPECT_FALSE(preloader->callback) << "the preloader's callback is forgotten";
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_EQ(AdManager::Closed.Count(), 0u) << "the handlers are dropped";
    ads->CancelLoading(); // too late: the request is over
    EXPECT_EQ(closes, 1);
}

TEST_F(AdManagerTest, AVideoThatLoadsWhileTheRequestWaitsIsShownAtOnce) {
    Start();
    ASSERT_TRUE(StepUntil([&] { return sdk->LoadsOf(RewardedUnit) > 0; }, 8)); // asked for, not yet there
    int shown = 0;
    ads->ShowRewardedFor("bonus", [&] { ++shown; });
    Listen();
    // Two seconds lie well inside the 5-second time-out, so the request is still waiting when the
    // video arrives.
    StepUntil([] { return false; }, 2);
    EXPECT_EQ(shown, 0);
    sdk->FireLoaded(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit, 0.03, "video-9"));
    Drain();
    EXPECT_EQ(shown, 1);
    // The waiting request is served by the loaded callback itself; the test does not call
    // ShowRewardedFor again.
    EXPECT_EQ(sdk->shows, (std::vector<std::string>{RewardedUnit}));
    EXPECT_FALSE(ads->IsScheduled());
    EXPECT_FALSE(preloader->showing);
    EXPECT_EQ(LastEvent("video_ads_started")["creative_id"], "video-9");
    Frames(400); // well past the time-out: the wait is over
    EXPECT_EQ(closes, 0);
    // The reward comes before the hidden callback, and the hide after a granted reward raises no
    // Closed: a request ends with one of the two events, not both.
    sdk->FireReward(RewardedUnit, FakeMediation::Info(RewardedUnit));
    sdk->FireHidden(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit));
    Drain();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(AdManagerTest, APendingRequestCanBeCancelledOnlyOnceItMayBe) {
    Start();
    ads->ShowRewardedFor("puzzles_pack", nullptr);
    Listen();
    // Too early: the call is ignored, so the request stays scheduled and no event is raised.
    ads->CancelLoading();
    EXPECT_TRUE(ads->IsScheduled()) << "not yet cancellable";
    // Cancelling has to become possible while the request still waits. The check after this one
    // makes sure that the time-out has not ended it first.
    ASSERT_TRUE(StepUntil([&] { return ads->CanCancel(); }, 6));
    ASSERT_TRUE(ads->IsScheduled());
    ads->CancelLoading();
    EXPECT_FALSE(ads->IsScheduled());
    // CancelLoading raises Closed itself, with neither a frame nor a drain in between.
    EXPECT_EQ(closes, 1);
    Frames(60);
    EXPECT_EQ(closes, 1) << "the stopped wait does not time out as well";
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdManagerTest, TheRewardIsRaisedExactlyOnceWhenGranted) {
    Start();
    LoadRewarded();
    int shown = 0;
    ASSERT_TRUE(ads->ShowRewardedFor("hint_picture", [&] { ++shown; }));
    Listen();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(preloader->showing) << "a ready video needs no preloader";
    sdk->FireClicked(AdKind::Rewarded, RewardedUnit);
    // The reward and the hidden callback are both sent twice before the queue is drained, so the
    // manager has to ignore the repeats by itself to raise a single reward.
    sdk->FireReward(RewardedUnit, FakeMediation::Info(RewardedUnit, 0.04, "r-1"));
    sdk->FireReward(RewardedUnit, FakeMediation::Info(RewardedUnit, 0.04, "r-1"));
    sdk->FireHidden(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit));
    sdk->FireHidden(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit)); // a stray repeat
    Drain();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 0);
    const auto watch = primary->Named("video_ads_watch");
    ASSERT_FALSE(watch.empty());
    // The click before the reward makes the result "clicked"; an advert that is seen without a
    // click is reported as "watched".
    EXPECT_EQ(watch[0]["result"], "clicked");
    EXPECT_EQ(watch[0]["network"], "FakeNet");
    // This creative id was passed only with the reward callback, so the report takes it from there
    // and not from the load or the hide.
    EXPECT_EQ(watch[0]["creative_id"], "r-1");
    EXPECT_EQ(AdManager::InterstitialTimer, 30.f);
    EXPECT_GE(sdk->LoadsOf(RewardedUnit), 2) << "the next video loads after one closes";
}

TEST_F(AdManagerTest, ARewardedAdvertClosedBeforeTheRewardRaisesClosedAndReportsCanceled) {
    Start();
    LoadRewarded();
    ads->ShowRewardedFor("failed", nullptr);
    Listen();
    // Hidden without a reward before it: the request ends with Closed, and the watch event says
    // "canceled" and leaves out the network.
    sdk->FireHidden(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit));
    Drain();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    const auto watch = LastEvent("video_ads_watch");
    EXPECT_EQ(watch["result"], "canceled");
    EXPECT_FALSE(watch.contains("network")) << "the short form";
    EXPECT_EQ(watch["placement"], "failed");
}

TEST_F(AdManagerTest, ADisplayFailureRaisesClosedAndReloadsWithTheBackOff) {
    Start();
    LoadRewarded();
    ads->ShowRewardedFor("cheats", nullptr);
    Listen();
    const int loads = sdk->LoadsOf(RewardedUnit);
    sdk->FireDisplayFailed(AdKind::Rewarded, RewardedUnit);
    Drain();
    EXPECT_EQ(closes, 1);
    // The display failure counts as the first failed attempt, so the next load is due after 2
    // seconds. The limit of 2.1 below leaves room for the frame on which it is noticed.
    EXPECT_EQ(ads->RetryAttemptRewarded, 1);
    EXPECT_TRUE(StepUntil([&] { return sdk->LoadsOf(RewardedUnit) > loads; }, 2.1f));
}

TEST_F(AdManagerTest, RewardedAdvertsDoNotTestReachabilityButInterstitialsAndBannersDo) {
    Start();
    // A level above zero and a loaded interstitial remove the other grounds for refusal, so only
    // the lost connection can stop the banner and the interstitial below.
    Engine::PlayerPrefs::SetInt(Kestrim::Pazzim::Constants::CurrentMaxMainLevel, 3);
    LoadRewarded();
    sdk->FireLoaded(AdKind::Interstitial, Inter, FakeMediation::Info(Inter));
    Drain();
    // Changed only after both adverts are loaded, so the checks concern showing, not loading.
    Engine::Device::Profile().internetReachability = Engine::NetworkReachability::NotReachable;
    int closed = 0;
    // CanShowAd runs the callback itself when it refuses, so a caller must not run it a second
    // time.
    EXPECT_FALSE(ads->CanShowAd([&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->ShowInterstitial("start", nullptr, [&] { ++closed; }));
    EXPECT_EQ(closed, 2);
    ads->ShowBanner();
    EXPECT_TRUE(sdk->bannerCalls.empty());
    EXPECT_TRUE(ads->IsReardedAvailable("any place"));
    ads->ShowRewardedFor("hint_puzzles", nullptr);
    // The list holds the rewarded unit alone: the refused interstitial never reached the SDK.
    EXPECT_EQ(sdk->shows, (std::vector<std::string>{RewardedUnit}));
    EXPECT_EQ(LastEvent("video_ads_started")["connection"], "0");
}

TEST_F(AdManagerTest, TheBannerShowsOnlyAboveMainLevelZero) {
    Start();
    // No level is stored yet, which counts as level zero: not even the create call is made.
    ads->ShowBanner();
    EXPECT_TRUE(sdk->bannerCalls.empty());
    Engine::PlayerPrefs::SetInt(Kestrim::Pazzim::Constants::CurrentMaxMainLevel, 1);
    ads->ShowBanner();
    ads->ShowBanner();
    ads->HideBanner();
    ads->DestroyBanner();
    // The banner is created and given its background only on the first show; the second call shows
    // the existing one again.
    EXPECT_EQ(sdk->bannerCalls,
              (std::vector<std::string>{"create quiltra_banner", "background quiltra_banner white",
                                        "show quiltra_banner", "show quiltra_banner", "hide quiltra_banner",
                                        "destroy quiltra_banner"}));
    EXPECT_FALSE(ads->IsBannerInitialized());
    EXPECT_NE(ads->GetDebugInfo().find("banner:destroyed\n"), std::string::npos);
}

// One row of the revenue test: the kind and amount that the SDK reports, and whether each of the
// four services should hear of it.
struct RevenueCase {
    const char* type;
    double revenue;
    bool primary, attribution, cloud, social;
};

TEST_F(AdManagerTest, RevenueGoesToEachServiceAsItsKindAndAmountAllow) {
    // Set before Start() so that the cloud service counts as ready; some of the rows expect a
    // report there.
    ThirdPartyFlags::CLOUD_INITIALIZED = true;
    Start();
    Engine::PlayerPrefs::SetInt(Kestrim::Pazzim::Constants::CurrentMaxMainLevel, 1);
    LoadRewarded();
    ads->ShowBanner(); // registers the banner callbacks
    // The primary service takes amounts from zero up, attribution only those above zero, and the
    // cloud and social services take no banners. The row with "rewarded" and 0 therefore gives one
    // primary revenue, no attribution report, one cloud event and two social events.
    const RevenueCase cases[] = {
        {"interstitial", 0.02, true, true, true, true},
        {"rewarded", 0, true, false, true, true}, // zero: no attribution report
        {"banner", 0.01, true, true, false, false},
        {"rewarded", -1, false, false, false, false}, // unknown revenue: reported nowhere
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.revenue));
        // The fakes keep adding to their records, so they are emptied for each row; otherwise the
        // counts would include the rows before.
        primary->revenues.clear();
        attribution->reports.clear();
        cloud->events.clear();
        social->appEvents.clear();
        const AdKind kind = std::string(c.type) == "interstitial" ? AdKind::Interstitial
                            : std::string(c.type) == "banner"     ? AdKind::Banner
                                                                  : AdKind::Rewarded;
        // This unit id is not one the test loaded, so finding it in the report shows that the id
        // comes from the SDK callback.
        sdk->FireRevenue(kind, "unit-x", FakeMediation::Info("unit-x", c.revenue));
        Drain();
        ASSERT_EQ(primary->revenues.size(), c.primary ? 1u : 0u);
        if (c.primary) {
            EXPECT_EQ(primary->revenues[0].adKind, c.type);
            EXPECT_EQ(primary->revenues[0].adUnitId, "unit-x");
            EXPECT_EQ(primary->revenues[0].network, "FakeNet");
            EXPECT_EQ(primary->revenues[0].precision, "exact");
        }
        EXPECT_EQ(attribution->reports.size(), c.attribution ? 1u : 0u);
        EXPECT_EQ(cloud->events.size(), c.cloud ? 1u : 0u);
        if (c.cloud) {
            EXPECT_EQ(cloud->events[0].first, "ad_impression");
        }
        // "AdImpression" and the revenue event "ad_revenue_max".
        EXPECT_EQ(social->appEvents.size(), c.social ? 2u : 0u);
    }
    EXPECT_NE(ads->GetDebugInfo().find("------------------------------------interstitial-------"),
              std::string::npos);
}

TEST_F(AdManagerTest, TheDebugInfoListsEveryPlacementWithItsStatus) {
    Start();
    // The "default" line stands for the rewarded video, which is not requested until 7 seconds
    // have passed. The interstitial is requested at once and so already reads "loading".
    EXPECT_EQ(ads->GetDebugInfo(), "default:not available\ninterstitial:loading\nbanner:not available\n\n");
    ASSERT_TRUE(StepUntil([&] { return sdk->LoadsOf(RewardedUnit) > 0; }, 8));
    EXPECT_EQ(ads->GetDebugInfo(), "default:loading\ninterstitial:loading\nbanner:not available\n\n");
}

// A component whose handler counts in a static member, so that the count can still be read after
// the component is destroyed.
struct Requester : Engine::Behaviour {
    static inline int rewardsSeen = 0;
    void OnReward() { ++rewardsSeen; }
};

TEST_F(AdManagerTest, CallbacksThatArriveAfterTheirRequesterOrTheManagerIsGoneDoNothing) {
    Start();
    LoadRewarded();
    auto* requester = Engine::GameObject::Create("Requester")->AddComponent<Requester>();
    ads->ShowRewardedFor("bonus", nullptr);
    AdManager::Reward.Add(requester, &Requester::OnReward);
    Listen(); // a requester that is still there
    // The requester goes while its video is on screen. Its handler must be skipped, and the plain
    // handler from Listen() must still run, hence 0 and 1 below.
    Engine::Object::DestroyImmediate(requester->gameObject());
    sdk->FireReward(RewardedUnit, FakeMediation::Info(RewardedUnit));
    sdk->FireHidden(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit));
    Drain();
    EXPECT_EQ(Requester::rewardsSeen, 0);
    EXPECT_EQ(rewards, 1);

    // The manager goes: its SDK callbacks are unregistered, and one already on its way does nothing.
    auto lateLoaded = sdk->callbacks[AdKind::Rewarded].OnLoaded;
    // The loaded callback was copied beforehand because destroying the manager empties the ones
    // held by the fake. From here on `ads` points to a destroyed component.
    Engine::Object::DestroyImmediate(ads->gameObject());
    EXPECT_FALSE(sdk->callbacks[AdKind::Rewarded].OnLoaded);
    EXPECT_FALSE(sdk->callbacks[AdKind::Interstitial].OnHidden);
    // Stands for an SDK answer already under way when the manager was destroyed. It has to notice
    // this when it is called or drained, and must not create a new manager.
    lateLoaded(RewardedUnit, FakeMediation::Info(RewardedUnit));
    Drain();
    Frames(2);
    EXPECT_EQ(AdManager::instance(), nullptr);
}

TEST_F(AdManagerTest, TheSdkCallbacksOfEachKindAreRegisteredOnce) {
    Start();
    LoadRewarded();
    // The retry delays are 2, 4 and 8 seconds, so each wait of 10 seconds covers one new load. The
    // registrations stay at 1, so loading again does not register again.
    for (int i = 0; i < 3; ++i) {
        sdk->FireLoadFailed(AdKind::Interstitial, Inter);
        Drain();
        StepUntil([] { return false; }, 10);
    }
    EXPECT_EQ(sdk->callbackRegistrations[AdKind::Interstitial], 1);
    EXPECT_EQ(sdk->callbackRegistrations[AdKind::Rewarded], 1);
}

} // namespace

namespace {

TEST_F(AdManagerTest, DebugBuildsKeepEverySdkAnswerAsTheStatus) {
    // Set before Start(). The status then keeps the whole text of the SDK answer, with unit and
    // creative id, where the tests above see a short word such as "loading".
    Kestrim::Pazzim::Constants::DEBUG_BUILD = true;
    Start();
    sdk->FireLoaded(AdKind::Interstitial, Inter, FakeMediation::Info(Inter, 0.01, "inter-7"));
    Drain();
    const std::string info = ads->GetDebugInfo();
    EXPECT_NE(info.find("interstitial:[MediatedNetworkInfo adUnitId: quiltra_interstitial"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("creativeId: inter-7"), std::string::npos);
}

} // namespace
