// Main's first frame, its per-frame bookkeeping, pause and focus, and its tear-down.
#include "app/main/Main.h"

#include "common/Constants.h"
#include "common/utils/CommonUtils.h"
#include "content/catalog/PuzzlesManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "player/achievements/AchievementsManager.h"
#include "player/game/GameManager.h"
#include "player/notifications/InGameNotification.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/ads/AdManager.h"
#include "services/notifications/Notifications.h"
#include "services/thirdparty/ThirdPartyManager.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupsManager.h"

#include <string>

namespace Kestrim::Pazzim {
namespace {
using Engine::PlayerPrefs;
using UI::ScreenNavigationManager;
using UI::UIManager;

constexpr int kQuitScene = 2;
} // namespace

void Main::Start() {
    if (!Engine::AssetBundle::LoadFromFile(SharedArchive))
        Engine::Debug::LogError(std::string("Main: the asset archive \"") + SharedArchive +
                                "\" is missing from the data folder; the game starts without its pictures");
    IsIPad = Utils::CommonUtils::IsIPadDevice();
    UIManager* ui = UIManager::instance();
    // Returning here leaves StartupRoutine unstarted, so none of its steps run.
    if (!ui) {
        Engine::Debug::LogError("Main: the main scene has no user interface root; nothing can be shown");
        return;
    }
    // Exactly one variant ends up active: on a phone IsIPad is false, so the pass with tablet
    // false switches its panel on and the pass with true switches the other off.
    for (bool tablet : {false, true})
        if (UI::TopUIPanel* panel = ui->TopPanel(tablet)) panel->gameObject()->SetActive(tablet == IsIPad);
    topUiPanel = ui->TopPanel(IsIPad);
    if (Engine::GameObject* splash = ui->splash.get()) splash->SetActive(true);
    StartCoroutine(StartupRoutine());
}

void Main::Update() {
    const float dt = Engine::Time::deltaTime();
    // Back leaves the game only from the packs screen of this device kind; elsewhere the press
    // falls through to the bookkeeping below. Leaving schedules the notifications first and skips
    // the rest of the frame.
    if (Engine::Input::GetKeyDown(Engine::Key::Back)) {
        const ScreenNavigationManager* navigation = ScreenNavigationManager::instance();
        if (navigation && navigation->CurrentState == UI::PacksState(IsIPad)) {
            Tamrook::Notifications::Notifications::ScheduleNotifications(true);
            Engine::SceneManager::LoadScene(kQuitScene);
            return;
        }
    }
    // The last step may land just under zero, and the timer then rests there: 0.01 left and a
    // 0.016 s frame give -0.006.
    if (Tamrook::Ads::AdManager::InterstitialTimer > 0) Tamrook::Ads::AdManager::InterstitialTimer -= dt;
    // Time adds up across runs, because the total lives in the preferences; once it reaches
    // RateTime the writing stops.
    if (const float rateUp = PlayerPrefs::GetFloat(Constants::RateUpTimer, 0); rateUp < Constants::RateTime)
        PlayerPrefs::SetFloat(Constants::RateUpTimer, rateUp + dt);
    timerSecondCounter -= dt;
    if (timerSecondCounter <= 0) {
        // The tick restarts at its full length instead of carrying the overshoot, so a single 3 s
        // frame adds one second of play time, not three.
        timerSecondCounter = timerSecond;
        PlayerPrefs::SetInt(Constants::GamePlaytime, PlayerPrefs::GetInt(Constants::GamePlaytime, 0) + 1);
    }
    if (auto* achievements = Core::Managers::AchievementsManager::instance()) achievements->UpdateTimer();
}

void Main::OnApplicationPause(bool paused) {
    // The screen hears of every pause and resume, including repeats that the latch below filters
    // out.
    if (const auto* navigation = ScreenNavigationManager::instance())
        if (UI::BaseScreen* screen = navigation->GetCurScreen()) screen->OnPause(paused);
    // gamePaused stays set until focus returns, so a second pause before then neither restamps the
    // time nor schedules again.
    if (!paused || gamePaused) return;
    gamePaused = true;
    const auto seconds =
        static_cast<int64_t>(Utils::CommonUtils::ConvertToUnixTimestamp(Engine::Clock::Now()));
    PlayerPrefs::SetString(Constants::LastTimestampStart, std::to_string(seconds));
    Tamrook::Notifications::Notifications::ScheduleNotifications(true);
    PlayerPrefs::Save(); // a paused phone app may be ended without another word
}

void Main::OnApplicationFocus(bool focused) {
    // Focus counts as a return only after a pause; gaining focus at launch or after a mere focus
    // loss changes nothing here.
    if (!focused || !gamePaused) return;
    gamePaused = false;
    Core::Managers::GameManager::SetApplicationParams();
    if (auto* tournaments = Tamrook::Tournaments::TournamentsManager::instance();
        tournaments && tournaments->GetCurrentTournament()) {
        // The answer may arrive after this object is gone; the weak reference then yields null and
        // the popup is skipped. The success flag is ignored, so a failed request still leads to
        // ShowTournamentFinishPopup.
        const Engine::Ref<Main> self(this);
        tournaments->GetTournament([self](bool, const nlohmann::ordered_json&) {
            if (Main* main = self.get()) main->ShowTournamentFinishPopup();
        });
    }
    // Takes back what the pause scheduled, now that the player is here again.
    Tamrook::Notifications::Notifications::CancelNotifications();
    // Each return from a pause counts as another session.
    PlayerPrefs::SetInt(Constants::TotalStartSessionsCounts,
                        PlayerPrefs::GetInt(Constants::TotalStartSessionsCounts, 0) + 1);
}

void Main::OnDestroy() {
    Dispose();
}

void Main::Dispose() {
    // Makes a second call harmless, as when Dispose is called directly and OnDestroy follows;
    // before the wiring there is nothing to undo.
    if (!wired_) return;
    wired_ = false;
    if (auto* achievements = Core::Managers::AchievementsManager::instance()) {
        // Unsubscribing first keeps anything raised during the manager's own disposal from
        // reaching Main.
        achievements->OnAchievementsProgress.RemoveAll(this);
        achievements->Dispose();
    }
    if (auto* banners = Core::Managers::InGameNotificationsManager::instance()) banners->Dispose();
    if (auto* puzzles = Core::Managers::PuzzlesManager::instance()) puzzles->Dispose();
    auto* game = Core::Managers::GameManager::instance();
    // The user is reached through the game manager, so its listener has to go before
    // game->Dispose() below. The token identifies the listener to remove.
    if (game && userSubscribed_)
        if (auto user = game->User()) user->RemoveChangedEvent(userListener_);
    userSubscribed_ = false;
    if (game) game->Dispose();
    if (auto* popups = UI::PopupsManager::instance()) popups->OnStateChangeSignal.RemoveAll(this);
    if (auto* navigation = ScreenNavigationManager::instance())
        navigation->OnScreenStateChanged.RemoveAll(this);
    // This signal belongs to the class, not to an instance, so it outlives Main; a listener left
    // on it would be called on a destroyed object.
    Core::Managers::InGameNotification::OnItemSelected.RemoveAll(this);
    if (auto* services = Tamrook::ThirdParty::ThirdPartyManager::instance()) services->Clear();
    UnwireTopPanelButtons();
    // Ends any coin pulse still under way, so it does not run on past the tear-down.
    for (Engine::TweenHandle& tween : coinTweens_)
        tween.Kill();
}

} // namespace Kestrim::Pazzim
