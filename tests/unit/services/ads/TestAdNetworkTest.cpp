/*
 * Exercises the simulated ad network, both alone and underneath the real ad manager. Loads are
 * answered on the network's own thread, while the manager, the views and the taps run in frames
 * stepped by the test, so the tests alternate between running frames and polling for a result.
 * Reports made along the way end up in a fake analytics service, where watch events and revenues
 * are counted. A test first builds the network with its settings, then starts the manager if it
 * needs one, and only then shows adverts.
 */
#include "services/ads/TestAdNetwork.h"
#include "common/Constants.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ads/AdManager.h"
#include "services/ads/TestAdvertView.h"
#include "services/ads/TestBannerView.h"
#include "services/thirdparty/ThirdPartyManager.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/UiFixture.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using Tamrook::Ads::AdKind;
using Tamrook::Ads::AdManager;
using Tamrook::Ads::TestAdNetwork;

namespace {

class TestAdNetworkTest : public GameUiTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    // Kept here as well as in the analytics services, so a test can read what was reported.
    std::shared_ptr<TestSupport::FakePrimary> primary = std::make_shared<TestSupport::FakePrimary>();
    std::shared_ptr<TestAdNetwork> network;

    void SetUp() override {
        GameUiTest::SetUp();
        // Reads the preferences anew, so values held in memory from an earlier test don't leak
        // into this one.
        Engine::PlayerPrefs::Reload();
        Tamrook::Analytics::Services::SetPrimary(primary);
        Tamrook::ThirdParty::Social::SetInstance(std::make_shared<TestSupport::FakeSocial>());
        Tamrook::ThirdParty::Attribution::SetInstance(std::make_shared<TestSupport::FakeAttribution>());
    }
    // Has to run before StartManager, which uses the network made here. The seed is overwritten,
    // so a fill rate below 1 gives repeatable draws.
    void Make(Tamrook::ThirdParty::TestAdNetworkSettings settings) {
        settings.seed = 7;
        network = std::make_shared<TestAdNetwork>(settings);
        Tamrook::Ads::Mediation::SetInstance(network);
    }
    // Frames until `done` holds; the network's worker answers on its own thread meanwhile.
    static bool Until(const std::function<bool()>& done, int frames = 600) {
        // The condition is tested before each frame and once more after the last, so a condition
        // that already holds costs no frame.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
            // Frames advance game time without waiting for real time, so the pause gives the
            // worker thread a chance to run. 600 rounds sleep for at least 0.12 s in total.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    // The ad manager on the network, started as the outside-service start-up starts it.
    AdManager* StartManager() {
        Engine::GameObject::Create("ThirdParty")->AddComponent<Tamrook::ThirdParty::ThirdPartyManager>();
        auto* ads = Engine::GameObject::Create("Ads")->AddComponent<AdManager>();
        network->InitializeSdk();
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(Until([&] { return network->IsInitialized(); }));
        // Set by hand, after the network reports itself ready and before the manager initialises.
        Tamrook::ThirdParty::ThirdPartyFlags::MEDIATION_INITIALIZED = true;
        ads->Initialize();
        return ads;
    }
    static Engine::GameObject* Object(const std::string& root, const std::string& path) {
        auto* r = Engine::SceneManager::FindRoot(root);
        return r ? r->Find(path) : nullptr;
    }
    // Looks under the advert first and then under the banner. If neither has the path, the test is
    // marked as failed and the origin is returned, so the calling test still runs on.
    static Engine::Vector2 CentreOf(const std::string& path) {
        for (auto* root : {"TestAdvert", "TestBanner"})
            if (auto* o = Object(root, path)) return o->transform().worldRect().center();
        ADD_FAILURE() << path << " not found";
        return {};
    }
};

TEST_F(TestAdNetworkTest, LoadsAnswerAfterTheirDelayFromTheNetworksOwnThreadFilledAsConfigured) {
    Make({.fillRate = 0.5, .loadDelaySeconds = 0.5});
    const auto mainThread = std::this_thread::get_id();
    // Atomic because the callbacks write them on the network's thread while the test reads them on
    // its own.
    std::atomic<int> loaded{0}, failed{0}, offMain{0};
    Tamrook::Ads::AdCallbacks c;
    c.OnLoaded = [&](const std::string&, const Tamrook::Ads::AdInfo& info) {
        offMain += std::this_thread::get_id() != mainThread;
        // Counts a filled load only when its details are complete. One with a missing value would
        // count as neither loaded nor failed, and the wait for 40 answers would run out.
        loaded += info.NetworkName == TestAdNetwork::NetworkName && info.Revenue > 0 &&
                  info.RevenuePrecision == "exact" && !info.CreativeIdentifier.empty();
    };
    c.OnLoadFailed = [&](const std::string&, const Tamrook::Ads::ErrorInfo&) {
        offMain += std::this_thread::get_id() != mainThread;
        ++failed;
    };
    network->SetCallbacks(AdKind::Interstitial, c);
    network->InitializeSdk();
    ASSERT_TRUE(Until([&] { return network->IsInitialized(); }));
    for (int i = 0; i < 40; ++i)
        network->LoadInterstitial("unit-" + std::to_string(i));
    Frames(20); // a third of a second: nothing answered yet
    EXPECT_EQ(loaded + failed, 0);
    // 120 frames are two seconds of game time, well past the half-second delay.
    ASSERT_TRUE(Until([&] { return loaded + failed == 40; }, 120));
    EXPECT_EQ(offMain, 40);
    // Out of 40 loads about 20 are filled. With the check below, between 9 and 31 are accepted,
    // which leaves wide room for chance.
    EXPECT_GT(loaded, 8) << "about half are filled";
    EXPECT_GT(failed, 8);
}

TEST_F(TestAdNetworkTest, ARewardedAdvertWatchedToTheEndAndClosedGrantsTheReward) {
    Make({.loadDelaySeconds = 0.2, .advertSeconds = 1});
    // With 0.05 s a frame, the one-second advert ends after about 20 frames, inside the 40 allowed
    // below, and the 400 frames for loading are 20 s.
    Engine::Time::SetFixedStep(0.05f);
    auto* ads = StartManager();
    ASSERT_TRUE(Until([&] { return ads->IsReardedAvailable("default"); }, 400));
    int rewards = 0, closes = 0, shown = 0;
    ads->ShowRewardedFor("double_reward", [&] { ++shown; });
    AdManager::Reward.Add([&] { ++rewards; });
    AdManager::Closed.Add([&] { ++closes; });
    ASSERT_TRUE(network->advertOnScreen());
    EXPECT_EQ(shown, 1);
    auto* close = Object("TestAdvert", "CloseButton");
    ASSERT_TRUE(close);
    EXPECT_FALSE(close->activeSelf()) << "the countdown runs first";
    // The click doesn't close the advert, but it changes the result that is reported at the end to
    // "clicked".
    Tap(CentreOf("Card/Picture")); // a click on the advert
    ASSERT_TRUE(Until([&] { return close->activeSelf(); }, 40));
    Tap(CentreOf("CloseButton"));
    ASSERT_TRUE(Until([&] { return rewards + closes > 0; }));
    // A rewarded advert that is watched through raises Reward in place of Closed, so a listener
    // that must react to both endings needs both events.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(network->advertOnScreen());
    const auto watch = primary->Named("video_ads_watch");
    ASSERT_EQ(watch.size(), 1u);
    EXPECT_EQ(watch[0]["result"], "clicked");
    EXPECT_EQ(watch[0]["network"], TestAdNetwork::NetworkName);
    EXPECT_EQ(primary->revenues.size(), 1u);
}

TEST_F(TestAdNetworkTest, AnAdvertLeftBeforeItsEndGrantsNothing) {
    // 30 s are 600 frames at this step, so the countdown is still running when the advert is left.
    Make({.loadDelaySeconds = 0.2, .advertSeconds = 30});
    Engine::Time::SetFixedStep(0.05f);
    auto* ads = StartManager();
    ASSERT_TRUE(Until([&] { return ads->IsReardedAvailable("default"); }, 400));
    int rewards = 0, closes = 0;
    ads->ShowRewardedFor("hint_puzzles", nullptr);
    AdManager::Reward.Add([&] { ++rewards; });
    AdManager::Closed.Add([&] { ++closes; });
    Tap(CentreOf("CloseButton")); // hidden during the countdown: the tap does nothing
    Frames(5);
    EXPECT_TRUE(network->advertOnScreen());
    // Leaves the advert while the countdown runs, so it ends with Closed and without Reward.
    EXPECT_TRUE(network->SkipAdvert());
    ASSERT_TRUE(Until([&] { return rewards + closes > 0; }));
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(TestAdNetworkTest, InstantAdvertsFinishAtOnceWithoutAView) {
    Make({.loadDelaySeconds = 0, .instant = true});
    auto* ads = StartManager();
    ASSERT_TRUE(Until([&] { return ads->IsReardedAvailable("default"); }, 600));
    int rewards = 0;
    ads->ShowRewardedFor("cheats", nullptr);
    // Added after the show call and still in time: even an instant advert reports its reward on a
    // later frame, not inside the call.
    AdManager::Reward.Add([&] { ++rewards; });
    EXPECT_FALSE(network->advertOnScreen());
    ASSERT_TRUE(Until([&] { return rewards > 0; }));
    ASSERT_TRUE(Until([&] { return network->IsInterstitialReady(ads->InterstitialAndroid); }));
    int closed = 0;
    AdManager::InterstitialTimer = 0; // start-up lowers it every frame; no need to wait 30 s here
    EXPECT_TRUE(ads->ShowInterstitial("start", nullptr, [&] { ++closed; }));
    ASSERT_TRUE(Until([&] { return closed > 0; }));
    // One watch event for the rewarded advert and one for the interstitial.
    EXPECT_EQ(primary->Named("video_ads_watch").size(), 2u);
}

TEST_F(TestAdNetworkTest, TheBannerSitsAtTheBottomAndIsPaidOncePerLoad) {
    Make({.loadDelaySeconds = 0.1});
    auto* ads = StartManager();
    Engine::PlayerPrefs::SetInt(Kestrim::Pazzim::Constants::CurrentMaxMainLevel, 2);
    ads->ShowBanner();
    auto* banner = network->banner(ads->BannerAndroid);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->visible());
    auto* strip = Object("TestBanner", "Strip");
    ASSERT_TRUE(strip);
    // Zero is the bottom edge of the canvas, and the strip spans its full width.
    EXPECT_FLOAT_EQ(strip->transform().worldRect().yMin(), 0.f);
    EXPECT_FLOAT_EQ(strip->transform().worldRect().width, Engine::Canvas::size().x);
    // Counts banner revenues alone, since the manager also loads other kinds of advert and reports
    // to the same list.
    auto bannerRevenues = [&] {
        int n = 0;
        for (const auto& r : primary->revenues)
            n += r.adKind == "banner";
        return n;
    };
    ASSERT_TRUE(Until([&] { return bannerRevenues() == 1; }, 120));
    ads->HideBanner();
    EXPECT_FALSE(banner->visible());
    ads->ShowBanner();
    // Half a second at the default step, five times the load delay, so a second payment for the
    // same load would have time to arrive.
    Frames(30);
    EXPECT_EQ(bannerRevenues(), 1) << "showing the same load again pays nothing";
    ads->DestroyBanner();
    Frames(1);
    EXPECT_FALSE(network->banner(ads->BannerAndroid));
}

TEST_F(TestAdNetworkTest, ShowingWhatIsNotLoadedFailsToDisplay) {
    Make({.loadDelaySeconds = 0.1});
    std::atomic<int> failures{0};
    Tamrook::Ads::AdCallbacks c;
    c.OnDisplayFailed = [&](const std::string&, const Tamrook::Ads::ErrorInfo&, const Tamrook::Ads::AdInfo&) {
        ++failures;
    };
    network->SetCallbacks(AdKind::Rewarded, c);
    // The network was not initialised in this test, yet the call must still be answered through
    // the failure callback.
    network->ShowRewardedAd("nothing-loaded");
    ASSERT_TRUE(Until([&] { return failures == 1; })); // the answer comes from the network's own thread
    EXPECT_FALSE(network->advertOnScreen());
}

} // namespace
