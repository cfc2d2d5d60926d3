// The gameplay screen and everything around the field: its buttons and the top panel's, the popup
// stack (banner, preview, the top back button), settings, achievements, tournaments, and pausing.
#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/models/TypedJson.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/StandardGameRules.h"
#include "player/achievements/AchievementsManager.h"
#include "player/game/GameManager.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupSounds.h"
#include "ui/popups/PopupsManager.h"
#include "ui/screens/gameplay/GameplayScreen.h"
#include "ui/screens/gameplay/LevelAnalytics.h"
#include "ui/screens/loading/LoadingScreen.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::Screens {

using Core::Managers::PuzzlesManager;
using Tamrook::Tournaments::TournamentsManager;
using Tamrook::Tournaments::TournamentsState;
using E = Tamrook::Analytics::AnalyticsEvent;

namespace {
template <class C> void ShowObject(C* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// Adds or removes one click handler. Removal goes by owner, so `method` plays no part in it, and
// any other listener this screen has on the button goes as well.
void OnClick(Engine::UI::Button* button, GameplayScreen* screen, void (GameplayScreen::*method)(), bool on) {
    if (!button) return;
    if (on)
        button->onClick.AddListener(screen, method);
    else
        button->onClick.RemoveListeners(screen);
}

// With overrideSorting a nested canvas is drawn by its own sorting order instead of its parent's,
// which is how a part of the top panel can stand above other canvases.
void SetOverride(const Engine::Ref<Engine::UI::Canvas>& canvas, bool on) {
    if (Engine::UI::Canvas* c = canvas.get()) c->overrideSorting = on;
}
} // namespace

// ---- Shared small steps ----

Core::Models::Impl::IUserModel* GameplayScreen::User() const {
    // The pointer is borrowed and may be null, so callers fetch it when they need it and test it.
    const auto* game = Core::Managers::GameManager::instance();
    return game ? game->User().get() : nullptr;
}

std::string GameplayScreen::Preset() const {
    const Gameplay::StandardGameRules* rules = _gameRules.get();
    return rules ? rules->diffName : std::string();
}

PopupTypes GameplayScreen::Variant(PopupTypes phone, PopupTypes tablet) const {
    return MainFlags::IsIPad ? tablet : phone;
}

void GameplayScreen::PlayClick() {
    PlaySound(ClickSound);
}

// Acts on the canvas shared through UIManager, not on this screen alone, so whoever switches it
// off must see that it comes on again, as the advert callbacks do.
void GameplayScreen::SetMainCanvas(bool enabled) {
    if (UIManager* ui = UIManager::instance())
        if (Engine::UI::Canvas* canvas = ui->mainCanvas.get()) canvas->SetEnabled(enabled);
}

void GameplayScreen::ShowBanner() {
    if (auto* ads = Tamrook::Ads::AdManager::instance()) ads->ShowBanner();
}

// All three canvases are written on every call, so the caller gives the full wanted state; a false
// puts that part back into its parent's order.
void GameplayScreen::DrawTopPanelAbove(bool coins, bool achievements, bool tournaments) {
    TopUIPanel* panel = topUiPanel.get();
    if (!panel) return;
    SetOverride(panel->canvasCoinsPlate, coins);
    SetOverride(panel->canvasAchievementsButton, achievements);
    SetOverride(panel->canvasTournamentsButton, tournaments);
}

void GameplayScreen::SubscribeButtons(bool on) {
    // Repeated calls with the same value do nothing; without this a second subscription would run
    // every handler twice per click. The flag flips even when the interface or the panel is
    // missing, so both must be set before the first call with true.
    if (on == buttonsSubscribed_) return;
    buttonsSubscribed_ = on;
    if (Gameplay::GameplayInterface* ui = iface.get()) {
        OnClick(ui->BtnBackBg.get(), this, &GameplayScreen::OnBackToPacks, on);
        OnClick(ui->BtnSettings.get(), this, &GameplayScreen::OnSettingsClick, on);
        OnClick(ui->BtnHintPuzzles.get(), this, &GameplayScreen::OnHintPuzzlesClick, on);
        OnClick(ui->BtnHintPicture.get(), this, &GameplayScreen::OnHintPictureClick, on);
        // The open preview covers the same handler as its button, so a tap on either takes the
        // same path.
        OnClick(ui->PicturePreview.get(), this, &GameplayScreen::OnHintPictureClick, on);
    }
    SubscribeTopBack(on);
    if (auto* achievements = Core::Managers::AchievementsManager::instance()) {
        if (on)
            achievements->OnAchievementsProgress.Add(this, &GameplayScreen::RefreshAchievementsBadge);
        else
            achievements->OnAchievementsProgress.Remove(this, &GameplayScreen::RefreshAchievementsBadge);
    }
}

void GameplayScreen::SubscribeTopBack(bool on) {
    // The top back button has a flag of its own, so it can be switched apart from the other
    // buttons and SubscribeButtons will still not add it twice.
    if (on == topBackSubscribed_) return;
    topBackSubscribed_ = on;
    if (TopUIPanel* panel = topUiPanel.get())
        OnClick(panel->backButton.get(), this, &GameplayScreen::OnBackClick, on);
}

// ---- The screen's own buttons ----

void GameplayScreen::OnBackToPacks() {
    // The tutorial level cannot be left this way; the return comes before the click sound, so the
    // button stays silent as well.
    if (IsTutor) return;
    PlayClick();
    // Both flags are written before Goto, so that whatever the navigation starts already finds
    // them. Playing level 4 with level 7 reached gives true for the second one; playing level 7
    // gives false.
    LoadingScreen::NextLevel = false;
    PuzzlesPacksScreenFlags::ReturnFromNotLastLevel =
        PuzzlesManager::CurrentMainLevel() < PuzzlesManager::CurrentMaxMainLevel();
    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        navigation->Goto(MainScreensStates::LoadingScreenState, "button");
    if (CurrentLevel)
        Tamrook::Analytics::AnalyticsUtil::SendEvent(E::EventAMLevelQuit,
                                                     LevelAnalytics::Corvel(*CurrentLevel, Preset()), true);
}

void GameplayScreen::OnSettingsClick() {
    PlayClick();
    if (!_popupsManager) return;
    _popupsManager->AddPopup(
        Variant(PopupTypes::SettingsPopup, PopupTypes::SettingsTabletPopup), [](BasePopup* popup) {
            // The callback captures nothing of this screen: it asks the navigation for the current
            // screen when it runs, which need not be the one that opened the popup.
            popup
                ->SetCustomActionCallback([](const std::string&) {
                    // The language may have changed: the screen shown now writes its texts again.
                    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
                        if (BaseScreen* screen = navigation->GetCurScreen()) screen->UpdateLocalization();
                })
                ->Show();
        });
}

void GameplayScreen::OnBtnAchievementsClickHandler() {
    if (!_popupsManager) return;
    const PopupTypes type = Variant(PopupTypes::AchievementsPopup, PopupTypes::AchievementsTabletPopup);
    // Tested before the sound and before other popups are removed, so a second tap changes
    // nothing.
    if (_popupsManager->IsPopupAdded(type)) return;
    PlayClick();
    // Settings and shop are removed in both their phone and tablet forms, so the list holds
    // whichever form the device uses.
    for (PopupTypes other : {PopupTypes::SettingsPopup, PopupTypes::SettingsTabletPopup,
                             PopupTypes::ShopPopup, PopupTypes::ShopTabletPopup})
        _popupsManager->RemovePopup(other);
    const Engine::Ref<GameplayScreen> self(this);
    _popupsManager->AddPopup(type, [self](BasePopup* popup) {
        // One refresh serves both the popup's actions and its closing, so the badge follows the
        // count while the popup is open and after it.
        auto refresh = [self] {
            if (self) self->RefreshAchievementsBadge();
        };
        popup->SetCloseCallback(refresh)
            ->SetCustomActionCallback([refresh](const std::string&) { refresh(); })
            ->Show();
    });
}

void GameplayScreen::RefreshAchievementsBadge() {
    TopUIPanel* panel = topUiPanel.get();
    const auto* achievements = Core::Managers::AchievementsManager::instance();
    if (!panel || !achievements) return;
    // At zero the text is still written, but the badge is hidden, so a "0" is not seen.
    const int completed = achievements->HasCompleted();
    if (Engine::UI::Text* count = panel->achievementsNotificationCount.get())
        count->SetText(std::to_string(completed));
    if (Engine::GameObject* badge = panel->achievementsNotification.get()) badge->SetActive(completed > 0);
}

// ---- Tournaments ----

void GameplayScreen::RefreshTournamentsButton() {
    TopUIPanel* panel = topUiPanel.get();
    if (!panel) return;
    const auto* tournaments = TournamentsManager::instance();
    // A missing manager counts as not running. The button and its canvas order change together, so
    // a hidden button does not keep its raised order.
    const bool running = tournaments && tournaments->GetCurrentState() == TournamentsState::RUNNING;
    ShowObject(panel->tournamentsButton.get(), running);
    SetOverride(panel->canvasTournamentsButton, running);
}

// Asks for the tournament and, if it turns out to be finished, shows the finish popup. The answer
// comes through a callback, so the screen, the manager and the state are all looked at there and
// not when the request is made.
void GameplayScreen::CheckFinishedTournament() {
    auto* tournaments = TournamentsManager::instance();
    if (!tournaments) return;
    const Engine::Ref<GameplayScreen> self(this);
    tournaments->GetTournament([self](bool success, const nlohmann::ordered_json&) {
        auto* manager = TournamentsManager::instance();
        if (!self || !success || !manager || manager->GetCurrentState() != TournamentsState::FINISHED ||
            !self->_popupsManager)
            return;
        self->_popupsManager->AddPopup(PopupTypes::TournamentFinishPopup, [self](BasePopup* popup) {
            popup
                ->SetCloseCallback([self] {
                    // Clearing does not depend on the screen: a finished tournament is cleared on
                    // closing even when the screen is gone, and only the panel steps below need
                    // it.
                    if (auto* t = TournamentsManager::instance()) t->ClearTournaments();
                    TopUIPanel* panel = self ? self->topUiPanel.get() : nullptr;
                    if (!panel) return;
                    // Puts the top panel back to its normal look: the coins plate in its parent's
                    // order, the plus button shown and the `empty` object hidden.
                    SetOverride(panel->canvasCoinsPlate, false);
                    if (Engine::GameObject* plus = panel->plusButton.get()) plus->SetActive(true);
                    if (Engine::GameObject* empty = panel->empty.get()) empty->SetActive(false);
                })
                ->Show();
        });
    });
}

// ---- The popup stack ----

void GameplayScreen::OnPopupsStateChanged() {
    // Brings the banner, the preview, the back arrow and the tutorial hand into line with the
    // popup stack. It works from the stack's present state and not from what changed, so it can be
    // run again at any time a popup comes or goes.
    if (!_popupsManager) return;
    const bool open = _popupsManager->HasActivePopups();
    Gameplay::GameplayInterface* ui = iface.get();
    TopUIPanel* panel = topUiPanel.get();
    if (open) {
        if (auto* ads = Tamrook::Ads::AdManager::instance()) ads->HideBanner();
        // UseHintPicture is the same call a click on the button or the preview makes, so it is
        // made only while the preview is shown; without the test, opening a popup would trigger it
        // with the preview closed.
        if (ui && ui->PicturePreview && ui->PicturePreview->gameObject()->activeSelf() && _gameRules)
            _gameRules->UseHintPicture();
        // The top panel's back arrow closes these; on this screen it shows only while one is on top.
        const BasePopup* top = _popupsManager->Peek();
        const PopupTypes closable[] = {PopupTypes::ShopPopup,
                                       PopupTypes::StartPuzzlePopup,
                                       PopupTypes::StartPuzzleTabletPopup,
                                       PopupTypes::SettingsPopup,
                                       PopupTypes::TakedPicturePopup,
                                       PopupTypes::TakedPictureTabletPopup,
                                       PopupTypes::AchievementsPopup,
                                       PopupTypes::AchievementsTabletPopup};
        // Only the top popup counts: a shop popup lying under one that is not in the list leaves
        // the arrow hidden, and so does an empty top.
        const bool backShown =
            top && std::find(std::begin(closable), std::end(closable), top->popupType) != std::end(closable);
        if (panel) ShowObject(panel->backButton.get(), backShown);
        if (auto* banners = Core::Managers::InGameNotificationsManager::instance())
            banners->CancelAllNotifications();
    } else {
        if (panel) ShowObject(panel->backButton.get(), false);
        // The arrow goes whenever the stack is empty, but the banner comes back only if CanExit
        // allows it.
        if (CanExit()) ShowBanner();
    }
    // The hand is disabled, not deactivated: its object keeps its own active state, so closing the
    // last popup brings back a hand that was still running and does not revive one that was
    // hidden.
    if (ui && ui->Pointer) ui->Pointer->SetEnabled(!open);
}

// Sends the top panel's back button to the popup on top. A new popup type that should close this
// way needs a case here and, for the arrow to show, an entry in the list in OnPopupsStateChanged.
void GameplayScreen::OnBackClick() {
    if (_popupsManager && _popupsManager->HasActivePopups()) {
        BasePopup* top = _popupsManager->Peek();
        // BadConnectionPopup is used for "no top popup" because it has no case of its own and
        // falls to the default; the cases that use `top` are therefore reached only when it is not
        // null.
        switch (top ? top->popupType : PopupTypes::BadConnectionPopup) {
        case PopupTypes::ShopPopup:
        case PopupTypes::StartPuzzlePopup:
        case PopupTypes::StartPuzzleTabletPopup:
        case PopupTypes::SettingsPopup:
        case PopupTypes::SettingsTabletPopup:
        case PopupTypes::TakedPictureTabletPopup:
        case PopupTypes::AchievementsPopup:
        case PopupTypes::AchievementsTabletPopup:
        case PopupTypes::TournamentsPopup:
        case PopupTypes::TournamentsTabletPopup:
            top->CancelAndClose();
            break;
        case PopupTypes::TakedPicturePopup:
            // The picture popup gets its "home" action instead of a cancel, so its own callback
            // decides how the screen is left. The flag is written after that call, so false is the
            // value that stands when this case ends.
            top->CustomAction("home");
            PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext = false;
            break;
        default:
            break;
        }
    }
    PlayClick();
}

// ---- Pausing ----

void GameplayScreen::OnPause(bool pause) {
    // The leave record and the preferences are written only on going into the pause, and only when
    // CanExit holds; the game's own save below does not depend on either.
    if (pause && CanExit()) {
        Engine::PlayerPrefs::Save();
        StoreLeaveRecord();
    }
    // On coming back, the top popup's "block_buttons" is set to false, so buttons blocked before
    // the pause do not stay blocked.
    if (!pause && _popupsManager)
        if (BasePopup* top = _popupsManager->Peek()) top->SetData("block_buttons", false);
    // Runs on pausing and on resuming alike. needSave is cleared by a win, so a finished game is
    // not saved here.
    if (needSave && _gameRules) _gameRules->SaveGame(false);
}

void GameplayScreen::StoreLeaveRecord() {
    // A pause may be the end of the run: the level's finish is kept to be sent at the next start.
    try {
        // CurrentLevel must be set, since a null pointer here would not be caught as an exception.
        // Without rules the record gets an empty preset and 0 moves.
        const auto record =
            LevelAnalytics::LeaveRecord(*CurrentLevel, Preset(), _gameRules ? _gameRules->movesCount : 0);
        Tamrook::Cache::KestrimFileCacheModule::SaveToLocalCache(
            "LastFinishEvent", Core::Models::TypedJson::Annotate(record).dump());
    } catch (const std::exception& e) {
        // A failed write is logged and goes no further, so that OnPause still reaches its SaveGame
        // step.
        Engine::Debug::LogWarning(std::string("GameplayScreen: the leave record was not kept: ") + e.what());
    }
}

} // namespace Kestrim::Pazzim::UI::Screens
