// Main's start-up routine: every manager brought up one step a frame behind the splash, the start
// preferences, and the first screen.
#include "app/main/LowerLayerPlugs.h"
#include "app/main/Main.h"
#include "app/main/RateUpRules.h"
#include "app/main/StartScreenRule.h"

#include "common/Constants.h"
#include "common/sound/SoundManager.h"
#include "common/utils/CommonUtils.h"
#include "common/utils/DateTexts.h"
#include "common/utils/DebugUtils.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/achievements/AchievementsManager.h"
#include "player/economy/CoinFlows.h"
#include "player/economy/GameShopManager.h"
#include "player/game/GameManager.h"
#include "player/notifications/InGameNotification.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "services/thirdparty/ThirdPartyManager.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupsManager.h"

namespace Kestrim::Pazzim {
namespace {
using Core::Managers::AchievementsManager;
using Core::Managers::GameManager;
using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;
using UI::PopupsManager;
using UI::ScreenNavigationManager;
using UI::UIManager;
} // namespace

// Runs as a coroutine that gives up the frame after each step, so that the splash can go on
// drawing while the managers load. The order matters: GameManager is initialised before the steps
// that ask it for User(), and the signals are wired before GotoStartScreen changes the screen.
Engine::Routine Main::StartupRoutine() {
    // 1
    UIManager* ui = UIManager::instance();
    if (ui) ui->SetSplashState(true);
    co_await Engine::NextFrame{};
    // 2
    if ((ui = UIManager::instance())) {
        ui->PrepareDebug();
        ui->StartSplashProgress();
    }
    // LoadStartPreferences, WireManagers and LoadPlayerData all ask this manager for the user or
    // the inventory, so it comes up before them.
    if (auto* game = GameManager::instance()) game->Initialize();
    co_await Engine::NextFrame{};
    // 3
    co_await LoadStartPreferences();
    co_await Engine::NextFrame{};
    // 4
    AnalyticsUtil::SendTechnicalEvent("02_start_preferences_loaded", 2);
    co_await Engine::NextFrame{};
    // 5
    if (auto* sound = Sound::Managers::SoundManager::instance()) {
        // The preference stores "on" and the manager takes "mute", hence the == 0. A missing key
        // reads as 1, so a first start has sound. Both mutes are set before PlayMusic, or a player
        // who turned the music off would hear the theme begin.
        sound->SetMuteMusic(PlayerPrefs::GetInt(Constants::MusicOnOff, 1) == 0);
        sound->SetMuteSFX(PlayerPrefs::GetInt(Constants::SfxOnOff, 1) == 0);
        sound->PlayMusic("game_theme");
    }
    AnalyticsUtil::SendTechnicalEvent("03_user_data_loaded", 3);
    WireManagers();
    co_await Engine::NextFrame{};
    // 6
    LoadPlayerData();
    co_await Engine::NextFrame{};
    // 7
    if (auto* achievements = AchievementsManager::instance()) achievements->Initialize();
    co_await Engine::NextFrame{};
    // 8
    if (auto* puzzles = PuzzlesManager::instance()) puzzles->LoadPuzzleDataSync();
    AnalyticsUtil::SendTechnicalEvent("05_puzzles_data_loaded", 5);
    co_await Engine::NextFrame{};
    // 9
    OnAchievementsProgress();
    co_await Engine::NextFrame{};
    // 10
    if (auto* banners = Core::Managers::InGameNotificationsManager::instance()) banners->Initialize();
    // By now WireManagers has subscribed OnScreenChanged and step 8 has read the puzzle data, from
    // which the start screen is chosen.
    GotoStartScreen();
    co_await Engine::NextFrame{};
    // 11, 12
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    // 13 (the first screen closes the splash itself when it shows)
    AnalyticsUtil::SendTechnicalEvent("06_splash_closed", 6);
    co_await Engine::NextFrame{};
    // 14
    AnalyticsUtil::SendTechnicalEvent("07_main_screen_showed", 7);
    Utils::DebugUtils::debugFinishLoadingTime = Engine::Clock::Now();
    // The flag is read once, at this moment: a remote config that is activated later is still
    // reported as failed for this start.
    AnalyticsUtil::SendEvent(Tamrook::ThirdParty::ThirdPartyManager::REMOTE_CONFIG_FETCHED_AND_ACTIVATED
                                 ? AnalyticsEvent::EventRemoteConfigApplySuccess
                                 : AnalyticsEvent::EventRemoteConfigApplyFailed);
    co_await Engine::Seconds{SecondsAfterMainScreen};
    // 15
    AnalyticsUtil::SendLevelFinishCachedEvent();
    // Set after the wait above, so start-up still counts as unfinished while the main screen has
    // already been up for SecondsAfterMainScreen.
    startupFinished_ = true;
}

// Runs inside step 3 of StartupRoutine, which waits for it to end. The previous version is copied
// into a local first, because step 4 overwrites the stored one and step 5 belongs to the same
// pass.
Engine::Routine Main::LoadStartPreferences() {
    co_await Engine::NextFrame{};
    // 2
    const std::string lastAppVersion = PlayerPrefs::GetString(Constants::LastAppVer, "");
    // No stored version means the app has not got as far as step 4 before. The test has to come
    // before that step writes the current version.
    if (lastAppVersion.empty()) AnalyticsUtil::IsFirstSession = true;
    co_await Engine::NextFrame{};
    // 3
    const Engine::DateTime now = Engine::Clock::Now();
    const std::string installText = PlayerPrefs::GetString(Constants::InstallDate, "");
    // An empty text and an unreadable one both start the install date from now, but only the
    // unreadable one is logged, since an empty one is normal on a first run.
    if (auto installed = Utils::ParseDateTime(installText)) {
        Tamrook::ThirdParty::ThirdPartyManager::InstallDate = *installed;
    } else {
        if (!installText.empty())
            Engine::Debug::LogError("Main: the stored \"InstallDate\" \"" + installText +
                                    "\" is not a date; the install date starts again from now");
        Tamrook::ThirdParty::ThirdPartyManager::InstallDate = now;
        PlayerPrefs::SetString(Constants::InstallDate, Utils::FormatEnUsDateTime(now));
    }
    co_await Engine::NextFrame{};
    // 4
    const std::string version = Engine::Application::version();
    // A first run comes through here too, as an empty text differs from the version. The version
    // is written only when it changed.
    if (lastAppVersion != version) {
        if (auto* images = Core::Managers::ImageLoader::instance()) images->Clear();
        PlayerPrefs::SetString(Constants::LastAppVer, version);
    }
    co_await Engine::NextFrame{};
    // 5: after an update, the prompt may come again.
    auto* game = GameManager::instance();
    if (auto user = game ? game->User() : nullptr) {
        const std::string rated = user->LastRateVer();
        const auto days =
            RateUpRules::WholeDaysSince(PlayerPrefs::GetString(Constants::LastRateShowed, ""), now);
        // Three things must hold: a version is recorded for the user, it is not the running one,
        // and the time of the last prompt can be read. A player who was never prompted has no days
        // value and is left to the play-time rule.
        if (!rated.empty() && rated != version && days) {
            // The comparison is strict and the days are whole: a prompt 7 days and 23 hours old
            // gives 7 and is refused, one 8 days old gives 8 and passes. On a refusal the recorded
            // version stays, so the next start tests again.
            NeedShowRateUpDialog = *days > RateUpRules::DaysBeforeUpdatePrompt;
            if (NeedShowRateUpDialog) {
                // ShowRateUpGamePopup checks the decline counter and the last decline even when
                // NeedShowRateUpDialog is set, so both are cleared here or they could still block
                // the prompt.
                PlayerPrefs::SetInt(Constants::CounterRate, 0);
                PlayerPrefs::SetString(Constants::LastRateCancelled, "");
                ShowRateUpPlace = "after_update";
                // Recording the running version makes this test fail on later starts, so one
                // update resets the counter only once.
                user->SetLastRateVer(version);
            }
        }
    }
    PlayerPrefs::Save(); // the first-run facts survive a crash during start-up
}

void Main::WireManagers() {
    Core::Managers::InGameNotification::OnItemSelected.Add(this, &Main::OnNotificationSelectedHandler);
    if (auto* achievements = AchievementsManager::instance())
        achievements->OnAchievementsProgress.Add(this, &Main::OnAchievementsProgress);
    ScreenNavigationManager* navigation = ScreenNavigationManager::instance();
    PopupsManager* popups = PopupsManager::instance();
    if (navigation) {
        // Subscribed before Initialize, so a state change raised during it already reaches
        // OnScreenChanged. The popups below do it the other way round, and what their Initialize
        // raises does not reach OnPopupsChanged.
        navigation->OnScreenStateChanged.Add(this, &Main::OnScreenChanged);
        navigation->Initialize();
    }
    if (popups) {
        popups->Initialize();
        popups->OnStateChangeSignal.Add(this, &Main::OnPopupsChanged);
    }
    PlugLowerLayerInterfaces();
    WireTopPanelButtons();
    // Set before the early return below: the subscriptions above exist even when there is no user.
    // The user listener has its own flag, userSubscribed_.
    wired_ = true;
    UI::TopUIPanel* panel = topUiPanel.get();
    // The handler hears only of changes, so the state that already holds is passed to the bar by
    // hand.
    if (panel && navigation) panel->ChangeScreenState(navigation->CurrentState);
    auto* game = GameManager::instance();
    auto user = game ? game->User() : nullptr;
    if (!user) return;
    // The first amount is written directly, without a pulse. OnUserDataChanged compares against
    // this same format, so a user change that leaves the coins alone stops there.
    if (Engine::UI::Text* coins = panel ? panel->coinsLabel.get() : nullptr)
        coins->SetText(Utils::CommonUtils::GetStringNumberFormat(user->Coins()));
    const Engine::Ref<Main> self(this);
    userListener_ = user->AddChangedEvent([self] {
        if (Main* main = self.get()) main->OnUserDataChanged();
    });
    userSubscribed_ = true;
}

void Main::LoadPlayerData() {
    auto* game = GameManager::instance();
    auto inventory = game ? game->Inventory() : nullptr;
    auto user = game ? game->User() : nullptr;
    if (inventory) inventory->Load();
    AnalyticsUtil::SendTechnicalEvent("04_inventory_loaded", 4);
    // A purchase a crash cut short is completed before the catalog marks the owned packs.
    if (auto* shop = Core::Managers::GameShopManager::instance()) {
        // User and inventory are handed over before Initialize, and the catalog below gets the
        // same inventory. Either may be null when there is no GameManager.
        shop->user = user;
        shop->inventory = inventory;
        shop->Initialize();
    }
    // No event puzzle survives a restart.
    PlayerPrefs::SetString(Constants::CurrentEvent, "");
    PlayerPrefs::SetString(Constants::CurrentEventPuzzle, "");
    if (auto* puzzles = PuzzlesManager::instance()) {
        puzzles->inventory = inventory;
        puzzles->Initialize();
    }
    PuzzlesManager::SetCurrentDifficulty(0);
    // Follows the catalog's Initialize. Each start puts the current level at the maximum, so a
    // lower level chosen earlier does not carry over.
    PuzzlesManager::SetCurrentMainLevel(PuzzlesManager::CurrentMaxMainLevel());
    // WireManagers has already attached the user listener, so a reward that raises the changed
    // event also updates the coin counter.
    if (user) Core::Managers::CoinFlows::TakePendingRewardAtStart(*user);
}

// Gathers the facts first and leaves the decision to ChooseStartScreen; this method only turns the
// answer into the phone or tablet state.
void Main::GotoStartScreen() {
    StartScreenFacts facts;
    facts.maxMainLevel = PuzzlesManager::CurrentMaxMainLevel();
    facts.levelCompleteNewFlow =
        PlayerPrefs::GetInt(Constants::LevelCompleteNewFlow, Constants::LevelCompleteNewFlowDef);
    facts.exitFromMainScreen = PlayerPrefs::GetInt(Constants::ExitFromMainScreen, 0);
    facts.currentLevelsPack = PuzzlesManager::CurrentLevelsPack();
    if (const auto* puzzles = PuzzlesManager::instance())
        for (const auto& pack : puzzles->PuzzlesPacks())
            if (pack && pack->IsMainPack()) {
                // The first main pack decides. The count is signed because a negative value stands
                // for "no main pack": an empty main pack gives 0 and logs nothing below.
                facts.mainPackPuzzles = static_cast<int>(pack->puzzles.size());
                break;
            }
    if (facts.mainPackPuzzles < 0)
        Engine::Debug::LogError(
            "Main: the catalog has no main pack (id 0); the game opens on the packs screen");
    const UI::MainScreensStates state = ChooseStartScreen(facts) == StartScreen::Gameplay
                                            ? UI::GameplayState(IsIPad)
                                            : UI::PacksState(IsIPad);
    if (auto* navigation = ScreenNavigationManager::instance()) navigation->Goto(state, StartSource);
}

} // namespace Kestrim::Pazzim
