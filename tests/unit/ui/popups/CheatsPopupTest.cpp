// The cheats popup with its shipped template in a debug build, opened by the UI root's cheats
// button: the read-outs, the layout buttons, the two switches and every shortcut, over the real
// managers with doubles of the outside services.
#include "ui/popups/cheats/CheatsPopup.h"
#include "ShippedPopupFixture.h"
#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "common/utils/DebugUtils.h"
#include "content/catalog/PuzzlesManager.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "gameplay/StandardGameRules.h"
#include "player/economy/GameShopManager.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUtils.h"
#include "services/thirdparty/CloudServices.h"
#include "support/FakeServices.h"
#include "support/FakeTournamentService.h"
#include "ui/harness/HarnessContent.h"

namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::MainFlags;
using Kestrim::Pazzim::UI::MainScreensStates;
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::CheatsPopup;
using Tamrook::ThirdParty::ThirdPartyFlags;

// Every test body starts with the popup already open over the LevelsPacksScreenState screen,
// reached through the same button a tester would use. Shortcuts are then tapped by name, and their
// effects are read from static flags, saved preferences, the fakes and the strings collected in
// `actions`.
class Cheats : public ShippedPopupTest {
protected:
    // Borrowed from the popup stack and set by OpenByButton. Some shortcuts close the popup, and
    // after those the tests look only at flags, the stage and `actions`, no longer at this
    // pointer.
    CheatsPopup* cheats = nullptr;
    // One entry for each call of the popup's custom action callback. An empty string still counts,
    // so a list holding "" means one call and an empty list means none.
    std::vector<std::string> actions;
    std::shared_ptr<Kestrim::Pazzim::Core::Models::UserModel> user =
        std::make_shared<Kestrim::Pazzim::Core::Models::UserModel>();

    void SetUp() override {
        ShippedPopupTest::SetUp();
        // Raised before Build() so that the UI root is built with the flag already on;
        // OpenByButton requires the cheats button to be active.
        Constants::DEBUG_BUILD = true;
        Build();
        // The screen is written before Goto asks for its state. The state's name matters later
        // too: UnlockAll is expected to report it in its UI event.
        WriteScreen("LevelsPacksScreen", R"(["LevelsPacksScreenState"])", true);
        stage.navigation->Goto(MainScreensStates::LevelsPacksScreenState, "test");
        Frames(4);
        // Kept as the last step, because an ASSERT in a helper leaves only that helper. GoogleTest
        // skips the test body after a fatal failure in SetUp, so the bodies can use `cheats`
        // without a null check.
        OpenByButton();
    }
    // As a tester opens it: the cheats button of the UI root.
    void OpenByButton() {
        ASSERT_TRUE(stage.ui->cheatsBtn->gameObject()->activeInHierarchy());
        TapOn(stage.ui->cheatsBtn->gameObject());
        // Waits at most ten frames and stops at the first one with the popup added. If it never
        // comes, or another popup is on top, the cast below gives null and the assertion ends the
        // setup.
        for (int i = 0; i < 10 && !stage.popups->IsPopupAdded(PopupTypes::CheatsPopup); ++i)
            Frames(1);
        cheats = dynamic_cast<CheatsPopup*>(stage.popups->Peek());
        ASSERT_NE(cheats, nullptr);
        // Installed once the popup is up, so `actions` holds nothing sent while it was opening.
        cheats->SetCustomActionCallback([this](const std::string& a) { actions.push_back(a); });
        Frames(1);
    }
    Engine::GameObject* Button(const std::string& name) {
        // The path follows the object names in the shipped template, so renaming a shortcut there
        // means changing the name passed here.
        return Find(cheats->gameObject(), "Panel/ShortcutsPanel/Grid/" + name);
    }
    void Tap(const std::string& name) { TapOn(Button(name)); }
};

TEST_F(Cheats, OnlyADebugBuildHasTheButtonAndHidingDebugTakesItAway) {
    Tap("HideDebug");
    EXPECT_FALSE(Constants::DEBUG_BUILD);
    EXPECT_FALSE(stage.popups->IsPopupAdded(PopupTypes::CheatsPopup));
    // The flag and the popup are checked straight after the tap, but the button is given one more
    // frame to go. activeSelf shows that the button itself was switched off, not just a parent.
    Frames(1);
    EXPECT_FALSE(stage.ui->cheatsBtn->gameObject()->activeSelf());
}

TEST_F(Cheats, TheSwitchesShowAndSetTheTwoDebugFlags) {
    EXPECT_EQ(cheats->fixPiecesLabel->text(), "fix pieces: off");
    // This label runs opposite to its flag: "inter: on" goes with InterDisabledDebug false and
    // "inter: off" with true. Both flags are therefore down here although the two labels differ.
    EXPECT_EQ(cheats->disableInterLabel->text(), "inter: on");
    EXPECT_FALSE(cheats->fixPiecesToggle->isOn()) << "opening changes no flag";
    TapOn(cheats->fixPiecesToggle->gameObject());
    TapOn(cheats->disableInterToggle->gameObject());
    EXPECT_TRUE(Kestrim::Pazzim::Gameplay::StandardGameRules::DebugFixPieces);
    EXPECT_TRUE(Kestrim::Utils::DebugUtils::InterDisabledDebug);
    EXPECT_EQ(cheats->fixPiecesLabel->text(), "fix pieces: on");
    EXPECT_EQ(cheats->disableInterLabel->text(), "inter: off");
}

TEST_F(Cheats, ALayoutButtonPlaysTheNextPuzzleOnThatLayout) {
    const auto& layouts = stage.ui->gameplayFieldsPrefabs.gameplayFields;
    ASSERT_FALSE(layouts.empty());
    EXPECT_EQ(cheats->presetsGrid->childCount(), static_cast<int>(layouts.size()));
    // The layout buttons belong to panel 1, so it is shown and given two frames before one of them
    // is tapped.
    cheats->ShowPanel(1);
    Frames(2);
    Engine::GameObject* hex = cheats->presetsGrid->Find("hex45");
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->GetComponentInChildren<Engine::UI::Text>()->text(), "hex45");
    TapOn(hex);
    EXPECT_EQ(MainFlags::DebugPreset, "hex45");
    EXPECT_FALSE(stage.popups->IsPopupAdded(PopupTypes::CheatsPopup));
    // The popup is gone right after the tap, while the loading screen may take up to ten frames.
    // The check after the loop reports a state that never arrived.
    for (int i = 0; i < 10 && stage.navigation->CurrentState != MainScreensStates::LoadingScreenState; ++i)
        Frames(1);
    EXPECT_EQ(stage.navigation->CurrentState, MainScreensStates::LoadingScreenState);
}

TEST_F(Cheats, TheReadOutsFollowTheirPanels) {
    Kestrim::Pazzim::RemoteConfigUtil::FetchStatus = "Success";
    Kestrim::Pazzim::RemoteConfigUtil::ConfigDump = "HintPrice = 80";
    PlayerPrefs::SetString(Constants::ABGroup, "colors:b");
    // One time stamp serves both starts, so the figures don't depend on how fast the test runs:
    // finishing 1.25 seconds after it must read 1250ms.
    const auto start = Engine::Clock::Now();
    Kestrim::Pazzim::RemoteConfigUtil::DebugStartRCLoadingTime = start;
    Kestrim::Utils::DebugUtils::debugStartLoadingTime = start;
    Kestrim::Utils::DebugUtils::debugFinishLoadingTime = start.AddSeconds(1.25);
    cheats->ShowPanel(3);
    Frames(2);
    const std::string text = cheats->debugRC->text();
    EXPECT_NE(text.find("start time: 1250ms"), std::string::npos) << text;
    EXPECT_NE(text.find("remote config time: n/a\n"), std::string::npos) << "no fetch has ended: " << text;
    EXPECT_NE(text.find("AB_GROUP: colors:b\n\nFETCH STATUS: Success\n\nHintPrice = 80"), std::string::npos)
        << text;
    // The panel is hidden before the status changes; the other way round, a refresh could still
    // pick up "Failure". `text` is a copy of the earlier read-out, so the last check compares old
    // with new.
    cheats->ShowPanel(0);
    Kestrim::Pazzim::RemoteConfigUtil::FetchStatus = "Failure";
    Frames(2);
    EXPECT_EQ(cheats->debugRC->text(), text) << "a hidden panel is not refreshed";
}

TEST_F(Cheats, AddMoneyGivesAThousandCoinsWithoutAnalytics) {
    // Starting from 5 tells adding from setting: 5 + 1000 gives 1005.
    PlayerPrefs::SetInt(Constants::UserCoins, 5);
    Tap("AddMoney");
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::UserCoins, 0), 1005);
    EXPECT_TRUE(analytics.Last("soft_currency").is_null());
}

TEST_F(Cheats, UnlockAllOwnsEveryPackAndRefreshesThePacksScreen) {
    auto& catalog = Kestrim::Pazzim::UI::Harness::EnsureCatalog();
    auto* shop = Engine::GameObject::Create("GameShopManager")
                     ->AddComponent<Kestrim::Pazzim::Core::Managers::GameShopManager>();
    auto inventory = std::make_shared<Kestrim::Pazzim::Core::Models::InventoryModel>();
    // The shop shares the test's inventory, so packs added through the shop can be seen here. The
    // events are cleared next because the final check expects exactly one.
    shop->inventory = inventory;
    TestSupport::UiEvents().clear();
    Tap("UnlockAll");
    const auto& packs = catalog.PuzzlesPacks();
    ASSERT_FALSE(packs.empty());
    // Levels count from zero, so the highest one is the first pack's puzzle count less one: 20
    // puzzles would give 19.
    EXPECT_EQ(Kestrim::Pazzim::Core::Managers::PuzzlesManager::CurrentMaxMainLevel(),
              static_cast<int>(packs.front()->puzzles.size()) - 1);
    for (const auto& pack : packs) {
        EXPECT_TRUE(pack->IsPurchased()) << pack->ID();
        EXPECT_TRUE(inventory->HasItem(*pack)) << pack->ID();
    }
    // A second model that loads for itself shows that the packs were stored, not just held in the
    // shared inventory.
    Kestrim::Pazzim::Core::Models::InventoryModel reloaded;
    reloaded.Load();
    EXPECT_TRUE(reloaded.HasItem(*packs.back())) << "saved";
    EXPECT_EQ(TestSupport::UiEvents(), std::vector<std::string>{"cheats:LevelsPacksScreenState"});
}

TEST_F(Cheats, PullingTheConfigurationReportsEveryOutcome) {
    Tap("PullConfiguration");
    EXPECT_EQ(cheats->regenerateStatus->text(), "FIR ERROR") << "the second service is not started";

    auto config = std::make_shared<TestSupport::FakeRemoteConfig>();
    Tamrook::ThirdParty::RemoteConfig::SetInstance(config);
    ThirdPartyFlags::CLOUD_INITIALIZED = true;
    config->outcome = TestSupport::FakeRemoteConfig::Status::Failure;
    config->reason = TestSupport::FakeRemoteConfig::Reason::Throttled;
    // Called directly rather than tapped, so the label and the preloader are checked before any
    // frame can deliver the answer.
    cheats->PullConfiguration(); // the answer comes in a later frame
    EXPECT_EQ(cheats->regenerateStatus->text(), "LOADING");
    EXPECT_TRUE(stage.popups->IsGamePreloaderShowing());
    Frames(2);
    EXPECT_EQ(cheats->regenerateStatus->text(), "FAILED");
    EXPECT_EQ(Kestrim::Pazzim::RemoteConfigUtil::FetchStatus, "Throttled");
    EXPECT_FALSE(analytics.Last("remote_config_failed").is_null());
    EXPECT_FALSE(stage.popups->IsGamePreloaderShowing());
    EXPECT_TRUE(actions.empty());

    // The same fake now succeeds, so its list of expirations spans both fetches and back() is the
    // latest. The value arrives as the text "80" and is read back as a number.
    config->outcome = TestSupport::FakeRemoteConfig::Status::Success;
    config->document = {{"HintPrice", "80"}};
    Tap("PullConfiguration");
    Frames(3);
    EXPECT_EQ(cheats->regenerateStatus->text(), "SUCCESS");
    EXPECT_EQ(config->expirations.back(), 0) << "a debug build always fetches";
    EXPECT_TRUE(ThirdPartyFlags::REMOTE_CONFIG_FETCHED_AND_ACTIVATED);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice, 0), 80) << "cached into the settings layer";
    EXPECT_FALSE(stage.popups->IsGamePreloaderShowing());
    // The single entry comes from the successful pull; the two attempts before it added none.
    EXPECT_EQ(actions, std::vector<std::string>{""});
}

TEST_F(Cheats, StartTournamentSwitchesTournamentsOnAndAsksForATestOne) {
    auto fake = std::make_shared<TestSupport::FakeTournamentService>();
    fake->record = TestSupport::FakeTournamentService::Record("running", {{"player-1", 10}});
    Engine::GameObject::Create("TournamentsManager")
        ->AddComponent<Tamrook::Tournaments::TournamentsManager>()
        ->SetService(fake);
    Tap("StartTournament");
    // The whole list is compared in order: a sign-in and a get, then the debug request and a fresh
    // get after it.
    EXPECT_EQ(fake->requests, (std::vector<std::string>{"signIn", "get", "debug", "get"}));
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentsEnabled, 0), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentsMinLevel, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentsEnabledDebug, 0), 1);
    EXPECT_FALSE(stage.popups->IsGamePreloaderShowing());
    EXPECT_EQ(actions, std::vector<std::string>{""});
    EXPECT_FALSE(stage.popups->IsPopupAdded(PopupTypes::CheatsPopup));
}

TEST_F(Cheats, TheAdvertShortcutSwitchesTheMainCanvasOffWhileTheAdvertShows) {
    auto sdk = std::make_shared<TestSupport::FakeMediation>();
    Tamrook::Ads::Mediation::SetInstance(sdk);
    auto* ads = Engine::GameObject::Create("AdManager")->AddComponent<Tamrook::Ads::AdManager>();
    Frames(1);
    ThirdPartyFlags::MEDIATION_INITIALIZED = true;
    ads->Initialize();
    // Allows up to 480 frames for the rewarded load to be requested, since the fake should report
    // an advert as loaded only after it was asked for.
    for (int i = 0; i < 60 * 8 && sdk->LoadsOf("quiltra_rewarded") == 0; ++i)
        Frames(1);
    const auto info = TestSupport::FakeMediation::Info("quiltra_rewarded");
    sdk->FireLoaded(Tamrook::Ads::AdKind::Rewarded, "quiltra_rewarded", info);
    // Each event fired by the fake is followed by this call before its effect is relied on; keep
    // the two together when adding events.
    Tamrook::Ads::AdUtils::UpdateThreadStack();

    Tap("ShowAdvert");
    EXPECT_EQ(sdk->shows.size(), 1u);
    EXPECT_FALSE(stage.ui->mainCanvas->enabled());
    EXPECT_EQ(analytics.Last("video_ads_started")["placement"], "cheats");
    sdk->FireHidden(Tamrook::Ads::AdKind::Rewarded, "quiltra_rewarded", info);
    Tamrook::Ads::AdUtils::UpdateThreadStack();
    EXPECT_TRUE(stage.ui->mainCanvas->enabled());

    Tap("Mediation");
    EXPECT_EQ(sdk->debuggerShown, 1);
    // With the flag down the second tap must leave the count at 1.
    ThirdPartyFlags::MEDIATION_INITIALIZED = false;
    Tap("Mediation");
    EXPECT_EQ(sdk->debuggerShown, 1) << "the ad SDK is not started";
}

TEST_F(Cheats, AddNotificationQueuesAnAchievementBanner) {
    // The template is instantiated first because instance() is expected to find the manager it
    // brings, and the manager is initialized before the shortcut queues anything.
    Engine::Resources::LoadTemplate("Notifications/InGameNotifications")->Instantiate();
    auto* banners = Kestrim::Pazzim::Core::Managers::InGameNotificationsManager::instance();
    ASSERT_NE(banners, nullptr);
    banners->Initialize();
    Tap("AddNotification");
    Frames(3);
    ASSERT_EQ(banners->Notifications().size(), 1u);
    const auto& model = banners->Notifications().front()->Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->title, "Achievement unlocked!");
    EXPECT_EQ(model->description, "description here");
    EXPECT_EQ(model->achievement->currentGrade, 0);
}

TEST_F(Cheats, GetTokenCopiesTheInstallationTokenOnlyWhenTheAnswerCompletes) {
    auto cloud = std::make_shared<TestSupport::FakeCloudServices>();
    Tamrook::ThirdParty::CloudServices::SetInstance(cloud);
    // The clipboard is seeded so that an answer without a token can be seen to leave it alone. The
    // preloader must go away in both cases.
    Engine::Device::SetClipboard("before");
    cloud->token.reset();
    Tap("GetToken");
    Frames(2);
    EXPECT_EQ(Engine::Device::Clipboard(), "before");
    EXPECT_FALSE(stage.popups->IsGamePreloaderShowing());
    cloud->token = "token-7";
    cheats->GetToken(); // the answer comes in a later frame
    EXPECT_TRUE(stage.popups->IsGamePreloaderShowing());
    Frames(2);
    EXPECT_EQ(Engine::Device::Clipboard(), "token-7");
    EXPECT_FALSE(stage.popups->IsGamePreloaderShowing());
}

} // namespace
