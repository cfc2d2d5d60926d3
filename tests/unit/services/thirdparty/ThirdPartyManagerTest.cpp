/*
 * Checks the start-up routine of the third-party services: the order of its steps, the remote
 * configuration from fetch to stored preferences, the advert SDK, the social SDK and the push
 * handlers. Fakes stand behind the service singletons; a test scripts them first, runs the routine
 * or a single step, then reads what the fakes recorded. Results that arrive through the
 * main-thread queue need a frame before they can be checked. Progress flags are static members of
 * the manager, so they outlive a manager object and are lowered by hand where a test repeats a
 * step.
 */
#include "services/thirdparty/ThirdPartyManager.h"
#include "common/Constants.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "common/utils/DateTexts.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUtils.h"
#include "services/thirdparty/CloudServices.h"
#include "support/EngineFixture.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::RemoteConfigUtil;
using Tamrook::Ads::AdManager;
using Tamrook::ThirdParty::ThirdPartyManager;
using Status = TestSupport::FakeRemoteConfig::Status;

namespace {

// The fakes are held here as shared pointers as well as installed in the singletons, so a test can
// change their answers before start-up and read their records afterwards.
class ThirdPartyManagerTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    std::shared_ptr<TestSupport::FakeCloudServices> cloudServices =
        std::make_shared<TestSupport::FakeCloudServices>();
    std::shared_ptr<TestSupport::FakeRemoteConfig> remote = std::make_shared<TestSupport::FakeRemoteConfig>();
    std::shared_ptr<TestSupport::FakeMediation> sdk = std::make_shared<TestSupport::FakeMediation>();
    std::shared_ptr<TestSupport::FakeSocial> social = std::make_shared<TestSupport::FakeSocial>();
    std::shared_ptr<TestSupport::FakePrimary> primary = std::make_shared<TestSupport::FakePrimary>();
    std::shared_ptr<TestSupport::FakeCrashReporter> crashes =
        std::make_shared<TestSupport::FakeCrashReporter>();
    ThirdPartyManager* manager = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        // Reads the preferences from storage again, so that values held in memory from an earlier
        // test do not leak in.
        PlayerPrefs::Reload();
        Tamrook::ThirdParty::CloudServices::SetInstance(cloudServices);
        Tamrook::ThirdParty::RemoteConfig::SetInstance(remote);
        Tamrook::Ads::Mediation::SetInstance(sdk);
        Tamrook::ThirdParty::Social::SetInstance(social);
        Tamrook::Analytics::Services::SetPrimary(primary);
        Tamrook::Analytics::Services::SetCloud(std::make_shared<TestSupport::FakeCloud>());
        Tamrook::ThirdParty::CrashReporting::SetReporter(crashes);
        // Created after the fakes are installed, so whatever the components do on waking meets
        // this test's services.
        manager = Engine::GameObject::Create("ThirdParty")->AddComponent<ThirdPartyManager>();
        Engine::GameObject::Create("Ads")->AddComponent<AdManager>();
    }
    // Runs the start-up routine to its end and lets the fetch finish.
    bool StartUp() {
        // Waits up to 30 frames for the callback, then runs five more because the configuration
        // fetch may end after it. A callback that never comes gives false.
        bool done = false;
        manager->Initialize([&] { done = true; });
        for (int i = 0; i < 30 && !done; ++i)
            Frames(1);
        Frames(5);
        return done;
    }
    size_t Count(const std::string& event) const { return primary->Named(event).size(); }
};

TEST_F(ThirdPartyManagerTest, StartsTheServicesInOrderAndCallsBack) {
    // The first-launch mark has to be missing here, or the value read below could be an old one.
    EXPECT_FALSE(PlayerPrefs::HasKey(Constants::Regage));
    ASSERT_TRUE(StartUp());
    const std::string regage = PlayerPrefs::GetString(Constants::Regage);
    auto firstLaunch = Kestrim::Utils::ParseRegage(regage);
    ASSERT_TRUE(firstLaunch) << regage;
    // The stored text is parsed back and compared with the clock; the five seconds allow for the
    // time the start-up takes.
    EXPECT_LT(std::abs(firstLaunch->SecondsSince(Engine::Clock::Now())), 5.0);

    const auto technical = primary->Named("technical");
    ASSERT_EQ(technical.size(), 1u);
    EXPECT_EQ(technical[0]["step_name"], "01_advertize_initialize");
    EXPECT_EQ(technical[0]["step_number"], "1");

    EXPECT_TRUE(ThirdPartyManager::CLOUD_INITIALIZED);
    EXPECT_TRUE(ThirdPartyManager::CLOUD_MESSAGING_INITIALIZED);
    EXPECT_TRUE(cloudServices->collection);
    EXPECT_EQ(cloudServices->userId, Engine::Device::deviceUniqueIdentifier());
    EXPECT_EQ(cloudServices->crashUserId, cloudServices->userId);
    EXPECT_TRUE(cloudServices->handlers);
    // The single element also shows that just one fetch was requested.
    EXPECT_EQ(remote->expirations, (std::vector<double>{-1})) << "release builds use the default expiration";
    EXPECT_TRUE(ThirdPartyManager::SOCIAL_INITIALIZED);
    EXPECT_EQ(social->activations, 1);

    // The ad SDK starts with consent; once it reports back, adverts come up.
    EXPECT_TRUE(sdk->initialized);
    EXPECT_TRUE(sdk->consent);
    // Starting the SDK is not enough: the fake holds the completion, and the flag stays down until
    // the test runs it and a frame has passed.
    EXPECT_FALSE(ThirdPartyManager::MEDIATION_INITIALIZED);
    sdk->initCompletion();
    Frames(1); // the manager drains the main-thread queue every frame
    EXPECT_TRUE(ThirdPartyManager::MEDIATION_INITIALIZED);
    EXPECT_TRUE(AdManager::instance()->IsInitialized());

    // A second run leaves the first-launch mark as it is.
    Engine::Object::DestroyImmediate(manager->gameObject());
    // The flag is static and still up from the first run; lowered, it lets the new manager go
    // through the social step again.
    ThirdPartyManager::SOCIAL_INITIALIZED = false;
    manager = Engine::GameObject::Create("ThirdParty")->AddComponent<ThirdPartyManager>();
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(PlayerPrefs::GetString(Constants::Regage), regage);
    EXPECT_GE(cloudServices->removals, 1) << "the old manager unregistered its push handlers";
}

TEST_F(ThirdPartyManagerTest, SmallOrOldDevicesRunWithoutAdverts) {
    struct Case {
        int memoryMb, apiLevel;
        bool adverts;
    };
    // The cases sit on both sides of the limits. With API 34, 1499 MB is refused and 1500 MB
    // accepted. With API 29, 2500 MB is refused and 2501 MB accepted, while 2048 MB needs API 30.
    // Plenty of memory does not help an old system: 8000 MB with API 23 is refused, though 3000 MB
    // with API 24 passes.
    for (const Case& c :
         {Case{2048, 29, false}, Case{2048, 30, true}, Case{3000, 24, true}, Case{8000, 23, false},
          Case{1499, 34, false}, Case{1500, 34, true}, Case{2500, 29, false}, Case{2501, 29, true}}) {
        SCOPED_TRACE(std::to_string(c.memoryMb) + " MB, API " + std::to_string(c.apiLevel));
        EXPECT_EQ(ThirdPartyManager::AdvertsSupported(c.memoryMb, c.apiLevel), c.adverts);
    }
    // One of the refused pairs from the table, now given through the device profile that
    // InitializeAdvertize consults.
    Engine::Device::Profile().systemMemorySize = 2048;
    Engine::Device::Profile().apiLevel = 29;
    bool noted = false;
    // No frame is run before the check: with the SDK skipped, the callback is called directly, so
    // a caller waiting on it is not held up.
    manager->InitializeAdvertize([&] { noted = true; });
    EXPECT_TRUE(noted) << "runs at once when the SDK is skipped";
    EXPECT_FALSE(sdk->initialized);
}

TEST_F(ThirdPartyManagerTest, AFailedFetchSendsOnlyItsFailure) {
    remote->outcome = Status::Failure;
    remote->reason = TestSupport::FakeRemoteConfig::Reason::Error;
    // The document holds a valid test group although the fetch fails, so the zero count of
    // ab_group events shows that values from a failed fetch are not used.
    remote->document = {{"ab_test_sort", "ab_group_a"}};
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(Count("remote_config_failed"), 1u);
    EXPECT_EQ(Count("remote_config_success"), 0u);
    EXPECT_EQ(Count("ab_group"), 0u);
    // The text is the reason of the failure and not the outcome, which would read "Failure".
    EXPECT_EQ(RemoteConfigUtil::FetchStatus, "Error");
    EXPECT_FALSE(ThirdPartyManager::REMOTE_CONFIG_FETCHED_AND_ACTIVATED);
}

TEST_F(ThirdPartyManagerTest, AFetchedConfigurationIsActivatedCachedAndAppliedAndSurvivesARestart) {
    // Values in the forms the manager has to convert: "ab_group_b" under ab_test_sort becomes
    // "sort:b", and the rewards are one text split at semicolons, where 45 is the easy reward and
    // 75 the hard one.
    remote->document = {{"ab_test_sort", "ab_group_b"},
                        {"LevelRewards", "45;55;75"},
                        {"HintPrice", "120"},
                        {"interstitial_timers_settings",
                         R"({"settings":[{"day":0,"start_time":45,"cooldown":90,"cooldown_rewarded":60}]})"}};
    ASSERT_TRUE(StartUp());
    const auto groups = primary->Named("ab_group");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]["action"], "add");
    EXPECT_EQ(groups[0]["ab_group_name"], "sort:b");
    const auto success = primary->Named("remote_config_success");
    ASSERT_EQ(success.size(), 1u);
    EXPECT_TRUE(success[0].contains("time"));
    EXPECT_TRUE(ThirdPartyManager::REMOTE_CONFIG_FETCHED_AND_ACTIVATED);
    EXPECT_TRUE(ThirdPartyManager::NEED_RELOAD_DATA_AFTER_RC_RECEIVED);
    // The table's only entry is for day 0, the day of this first launch, so its start_time of 45
    // becomes the running timer.
    EXPECT_EQ(AdManager::InterstitialTimer, 45.f) << "the timer table applies after activation";
    EXPECT_EQ(AdManager::TodaySettings.cooldown, 90);

    PlayerPrefs::Reload(); // a restart reads what was stored
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardEasy, Constants::LevelRewardEasyDef), 45);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardHard, Constants::LevelRewardHardDef), 75);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice, Constants::HintPriceDef), 120);
    EXPECT_EQ(PlayerPrefs::GetString(Constants::ABGroup), "sort:b");
}

TEST_F(ThirdPartyManagerTest, AWronglyTypedValueStopsCachingAndTheTimerTableIsNotApplied) {
    // "often" is no number, and caching stops at that key. HintPrice is handled before it, so 150
    // is stored; LevelRewards comes after it, so the easy reward is still the default 40 and not
    // 1.
    remote->document = {{"HintPrice", "150"},
                        {"InterstitialInterval", "often"},
                        {"LevelRewards", "1;2;3"},
                        {"interstitial_timers_settings", R"({"settings":[{"day":0,"start_time":45}]})"}};
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(Count("remote_config_success"), 1u) << "sent before caching";
    EXPECT_TRUE(ThirdPartyManager::REMOTE_CONFIG_FETCHED_AND_ACTIVATED);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice, Constants::HintPriceDef), 150) << "keys before stay";
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardEasy, Constants::LevelRewardEasyDef), 40)
        << "keys after the bad one are not stored";
    EXPECT_EQ(AdManager::InterstitialTimer, 0.f);
    // The table itself was read and holds its one entry, but it was not put into force: today's
    // settings and the timer stay at zero.
    EXPECT_EQ(AdManager::InterstitialTimerSettings.settings.size(), 1u);
    EXPECT_EQ(AdManager::TodaySettings.start_time, 0);
    ASSERT_EQ(crashes->reports.size(), 1u) << "reported once";
    EXPECT_NE(crashes->reports[0].find("InterstitialInterval"), std::string::npos);
}

TEST_F(ThirdPartyManagerTest, ATimerTableThatCannotBeReadIsAppliedAsEmptyTextAndReported) {
    // Raised by hand because this test calls the timer step directly, without the start-up that
    // would raise it.
    ThirdPartyManager::CLOUD_INITIALIZED = true;
    remote->failReads = true;
    // Puts a table with a start of 12 into force first, so the test can tell a table that was kept
    // from one that was emptied by the failed read.
    AdManager::ApplyTimersSettings(R"({"settings":[{"day":0,"start_time":12}]})", Engine::Clock::Now());
    manager->ApplyInterstitialTimers();
    EXPECT_EQ(AdManager::InterstitialTimer, 12.f) << "the table in force stays; the timer restarts from it";
    ASSERT_EQ(crashes->reports.size(), 1u);
    EXPECT_NE(crashes->reports[0].find("interstitial_timers_settings"), std::string::npos);
}

TEST_F(ThirdPartyManagerTest, WithoutTheSecondServiceNothingIsFetched) {
    // The dependency check reports a missing service. Start-up still calls back, and the name of
    // the status ends up as the fetch status.
    cloudServices->status = Tamrook::ThirdParty::DependencyStatus::UnavailableMissing;
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(RemoteConfigUtil::FetchStatus, "UnavailableMissing");
    EXPECT_TRUE(remote->expirations.empty());
    EXPECT_FALSE(ThirdPartyManager::CLOUD_INITIALIZED);
    EXPECT_FALSE(cloudServices->handlers);
    // Both counts are unsigned, so a sum of zero means that neither event was sent.
    EXPECT_EQ(Count("remote_config_failed") + Count("remote_config_success"), 0u);
}

TEST_F(ThirdPartyManagerTest, ADeferredAppLinkIsReportedOnlyWhenItHasAnAddress) {
    // In each link the error text comes first and the address second. An error drops the link even
    // when an address is present, and an empty address is not reported even without an error.
    struct Case {
        Tamrook::ThirdParty::AppLinkResult link;
        size_t events;
    };
    for (const Case& c : {Case{{"", "quiltra://pack/3"}, 1}, Case{{"network error", "quiltra://pack/3"}, 0},
                          Case{{"", ""}, 0}}) {
        SCOPED_TRACE(c.link.url + " / " + c.link.error);
        // One fixture serves all three cases: the event of the first would otherwise be counted
        // again in the second, and the raised flag would keep the social step from running anew.
        primary->events.clear();
        ThirdPartyManager::SOCIAL_INITIALIZED = false;
        social->appLink = c.link;
        manager->InitSocial(nullptr);
        Frames(1);
        const auto links = primary->Named("deeplink_get");
        ASSERT_EQ(links.size(), c.events);
        if (c.events) {
            EXPECT_EQ(links[0]["url"], "quiltra://pack/3");
        }
    }
}

TEST_F(ThirdPartyManagerTest, TheSocialSdkIsStartedOnceAndItsCallbackRunsWhenItIsReady) {
    // While the fake is not initialized it keeps the start callback in pendingInit, so the test
    // decides when the SDK becomes ready.
    social->initialized = false;
    int called = 0;
    manager->InitSocial([&] { ++called; });
    // The different steps tell the callbacks apart: a final 1 means that the first ran once and
    // the second did not run, while 11 would mean both.
    manager->InitSocial([&] { called += 10; }); // requested once per run
    ASSERT_TRUE(social->pendingInit);
    social->initialized = true;
    social->pendingInit();
    EXPECT_EQ(called, 0) << "continued through the main-thread queue";
    Frames(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(social->activations, 1);
}

TEST_F(ThirdPartyManagerTest, AnAdManagerMadeAfterTheSdkStartedInitializesItself) {
    // Removes the ad manager made in SetUp, so the SDK reports completion while there is none to
    // initialize.
    Engine::Object::DestroyImmediate(AdManager::instance()->gameObject());
    manager->InitializeAdvertize(nullptr);
    sdk->initCompletion();
    Frames(1);
    EXPECT_TRUE(ThirdPartyManager::MEDIATION_INITIALIZED);
    auto* ads = Engine::GameObject::Create("Ads")->AddComponent<AdManager>();
    // The completion has already been used up, so the new ad manager can only learn from the state
    // left behind that the SDK is ready.
    Frames(1);
    EXPECT_TRUE(ads->IsInitialized());
}

TEST_F(ThirdPartyManagerTest, ClearUnregistersThePushHandlers) {
    ASSERT_TRUE(StartUp());
    manager->Clear();
    EXPECT_FALSE(cloudServices->handlers);
    // A repeated Clear has nothing left to unregister, so the count stays at one.
    manager->Clear();
    EXPECT_EQ(cloudServices->removals, 1);
}

} // namespace

TEST_F(ThirdPartyManagerTest, TheLocalServiceAnswersWithTheSameInstallationTokenOnTheMainThread) {
    // Uses the local service directly and not the installed fake. The callbacks refer to variables
    // of this test, so the frame that runs them has to come before the test ends.
    Tamrook::ThirdParty::LocalCloudServices local;
    std::vector<std::string> tokens;
    // Both requests are made before any frame, and a single frame answers the two.
    for (int i = 0; i < 2; ++i)
        local.GetInstallationTokenAsync([&](bool completed, const std::string& token) {
            EXPECT_TRUE(completed);
            tokens.push_back(token);
        });
    EXPECT_TRUE(tokens.empty()) << "answered later, on the main thread";
    Frames(1);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], "local-" + Engine::Device::deviceUniqueIdentifier());
    EXPECT_EQ(tokens[1], tokens[0]);
}
