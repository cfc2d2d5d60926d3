// Main and the top bar: its four buttons, its layer over popups, the coin counter's pulse, the
// achievements badge and taps on in-game banners.
#include "app/main/Main.h"

#include "common/sound/SoundManager.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/GameObject.h"
#include "player/achievements/AchievementsManager.h"
#include "player/game/GameManager.h"
#include "player/notifications/InGameNotification.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "player/tournaments/TournamentsManager.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/popups/PopupsManager.h"

namespace Kestrim::Pazzim {
namespace {
using T = UI::PopupTypes;
using UI::PopupsManager;

// The variant of the device kind.
T Variant(T phone, T tablet) {
    // Callers use the same choice to test, remove and open a popup, so the three agree on one
    // type.
    return Main::IsIPad ? tablet : phone;
}

// The top bar is drawn over these popups (their own top bar would be hidden otherwise).
bool TopBarOver(T type) {
    switch (type) {
    case T::ShopPopup:
    case T::StartPuzzlePopup:
    case T::StartPuzzleTabletPopup:
    case T::SettingsPopup:
    case T::TakedPicturePopup:
    case T::TakedPictureTabletPopup:
    case T::EventPopup:
    case T::EventTabletPopup:
    case T::AchievementsPopup:
    case T::AchievementsTabletPopup:
    case T::TournamentsPopup:
    case T::TournamentsTabletPopup:
        return true;
    // A popup type missing from the list puts the bar on the "Default" layer, so a new popup that
    // needs the bar above it has to be added here.
    default:
        return false;
    }
}

bool Added(T type) {
    const PopupsManager* popups = PopupsManager::instance();
    // Without a manager nothing counts as added: the click handlers go on, and RequestPopup then
    // stops for the same lack of a manager.
    return popups && popups->IsPopupAdded(type);
}
} // namespace

// Each button is tested on its own, so a bar without one of them still gets the others. A button
// added here must be added to UnwireTopPanelButtons too, or its listener outlives the unwiring.
void Main::WireTopPanelButtons() {
    UI::TopUIPanel* panel = topUiPanel.get();
    if (!panel) return;
    if (auto* b = panel->coinsButton.get()) b->onClick.AddListener(this, &Main::OnCoinsButtonClick);
    if (auto* b = panel->settingsButton.get()) b->onClick.AddListener(this, &Main::OnSettingsButtonClick);
    if (auto* b = panel->achievementsButton.get()) b->onClick.AddListener(this, &Main::OnAchievementsClick);
    if (auto* b = panel->tournamentsButton.get()) b->onClick.AddListener(this, &Main::OnTournamentsClick);
}

void Main::UnwireTopPanelButtons() {
    UI::TopUIPanel* panel = topUiPanel.get();
    if (!panel) return;
    for (const auto& button :
         {panel->coinsButton, panel->settingsButton, panel->achievementsButton, panel->tournamentsButton})
        if (auto* b = button.get()) b->onClick.RemoveListeners(this);
}

// Runs configure either before returning or frames later, depending on where the popup type comes
// from. Callers must therefore capture by value, and must call Show inside configure, since
// nothing here does it.
void Main::RequestPopup(UI::PopupTypes type, std::function<void(UI::BasePopup*)> configure) {
    PopupsManager* popups = PopupsManager::instance();
    if (!popups) return;
    if (UI::RequestedThrough(type) == UI::PopupSource::Resources) {
        if (UI::BasePopup* popup = popups->AddPopup(type)) configure(popup);
        return;
    }
    // The archive arrives over frames: the popup is configured only if this object still exists.
    const Engine::Ref<Main> self(this);
    // The function is moved into the callback because the parameter is gone by the time the
    // archive has arrived.
    popups->AddPopup(type, [self, configure = std::move(configure)](UI::BasePopup* popup) {
        if (self) configure(popup);
    });
}

// Passes each type on whether or not such a popup is open, so callers list everything that must
// not stay up beside theirs.
void Main::RemovePopups(std::initializer_list<UI::PopupTypes> types) {
    if (PopupsManager* popups = PopupsManager::instance())
        for (T type : types)
            popups->RemovePopup(type);
}

void Main::PlayClick() {
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->PlaySFX("click");
}

void Main::OnCoinsButtonClick() {
    const T shop = Variant(T::ShopPopup, T::ShopTabletPopup);
    // A second tap while the shop is up does nothing, not even the click sound.
    if (Added(shop)) return;
    PlayClick();
    RemovePopups({Variant(T::SettingsPopup, T::SettingsTabletPopup),
                  Variant(T::AchievementsPopup, T::AchievementsTabletPopup)});
    RequestPopup(shop, [](UI::BasePopup* popup) { popup->Show(); });
}

void Main::OnSettingsButtonClick() {
    const T settings = Variant(T::SettingsPopup, T::SettingsTabletPopup);
    // This button is a toggle, unlike the other three: a second tap closes the popup, without a
    // sound, and opens nothing.
    if (Added(settings)) {
        RemovePopups({settings});
        return;
    }
    PlayClick();
    RemovePopups({Variant(T::AchievementsPopup, T::AchievementsTabletPopup),
                  Variant(T::ShopPopup, T::ShopTabletPopup)});
    RequestPopup(settings, [](UI::BasePopup* popup) {
        // A new language: the screen shown now rewrites its texts.
        popup->SetCustomActionCallback([](const std::string&) {
            // Looked up when the language changes, not when the popup is configured, so it is the
            // screen of that moment that gets the new texts.
            const auto* navigation = UI::ScreenNavigationManager::instance();
            if (UI::BaseScreen* screen = navigation ? navigation->GetCurScreen() : nullptr)
                screen->UpdateLocalization();
        });
        popup->Show();
    });
}

void Main::OnAchievementsClick() {
    const T achievements = Variant(T::AchievementsPopup, T::AchievementsTabletPopup);
    if (Added(achievements)) return;
    PlayClick();
    RemovePopups(
        {Variant(T::SettingsPopup, T::SettingsTabletPopup), Variant(T::ShopPopup, T::ShopTabletPopup)});
    const Engine::Ref<Main> self(this);
    RequestPopup(achievements, [self](UI::BasePopup* popup) {
        // Shared by the close and the custom action, so the badge is counted again while the popup
        // is still open and once more when it closes.
        auto refresh = [self] {
            if (Main* main = self.get()) main->OnAchievementsProgress();
        };
        popup->SetCloseCallback(refresh);
        popup->SetCustomActionCallback([refresh](const std::string&) { refresh(); });
        // self is used without a test because RequestPopup runs configure only while this Main
        // exists; refresh runs later and has to test it.
        if (UI::TopUIPanel* panel = self->topUiPanel.get())
            if (Engine::UI::Image* pointer = panel->tutorialPointer.get())
                pointer->gameObject()->SetActive(false);
        popup->Show();
    });
}

void Main::OnTournamentsClick() {
    if (Added(Variant(T::TournamentsPopup, T::TournamentsTabletPopup))) return;
    PlayClick();
    RemovePopups({Variant(T::AchievementsPopup, T::AchievementsTabletPopup),
                  Variant(T::SettingsPopup, T::SettingsTabletPopup),
                  Variant(T::ShopPopup, T::ShopTabletPopup)});
    using Tamrook::Tournaments::TournamentsState;
    auto* tournaments = Tamrook::Tournaments::TournamentsManager::instance();
    // A missing manager is treated as NONE. The sound has played and the other popups are gone by
    // this point, so in NONE and WAITING the tap closes them and opens nothing.
    switch (tournaments ? tournaments->GetCurrentState() : TournamentsState::NONE) {
    case TournamentsState::RUNNING:
        ShowTournamentsPopup();
        break;
    case TournamentsState::FINISHED:
        ShowTournamentFinishPopup();
        break;
    case TournamentsState::NONE:
    case TournamentsState::WAITING:
        break;
    }
}

void Main::OnPopupsChanged() {
    const PopupsManager* popups = PopupsManager::instance();
    // Null when no popup is active; that one value picks the layer below and decides whether the
    // rating prompt is scheduled.
    const UI::BasePopup* top = popups && popups->HasActivePopups() ? popups->Peek() : nullptr;
    if (UI::TopUIPanel* panel = topUiPanel.get()) {
        const char* layer = top && TopBarOver(top->popupType) ? "TopLayer" : "Default";
        // The bar's own canvases (drawn above the screen while a puzzle is played) go with it, so
        // that a reward's coins fly to a counter drawn above the picture popup; the tournament
        // finish popup keeps the coin plate raised over itself while it is up.
        const bool finishUp = top && top->popupType == UI::PopupTypes::TournamentFinishPopup;
        // A null entry is skipped by the loop. While the finish popup is on top the coin plate is
        // left out this way, because that type is not in TopBarOver and the plate would drop to
        // "Default" with the rest.
        for (Engine::UI::Canvas* canvas :
             {panel->canvas.get(), finishUp ? nullptr : panel->canvasCoinsPlate.get(),
              panel->canvasAchievementsButton.get(), panel->canvasTournamentsButton.get()})
            if (canvas) canvas->sortingLayerName = layer;
    }
    // Reached with no popup left, and only asks for the prompt: ShowRateUpGamePopup checks its
    // conditions a second later, when the call comes due.
    if (!top) ShowRatePopup(1);
}

void Main::OnScreenChanged() {
    const auto* navigation = UI::ScreenNavigationManager::instance();
    if (UI::TopUIPanel* panel = topUiPanel.get(); panel && navigation)
        panel->ChangeScreenState(navigation->CurrentState);
    // Requests can overlap, for example a screen change just after a popup closes. The first to
    // open the prompt sets RateUpTimer to 0 and clears NeedShowRateUpDialog, which holds back the
    // next.
    ShowRatePopup(1);
}

void Main::OnAchievementsProgress() {
    const auto* achievements = Core::Managers::AchievementsManager::instance();
    UI::TopUIPanel* panel = topUiPanel.get();
    if (!achievements || !panel) return;
    // HasCompleted gives a number, not a yes or no: 3 shows the badge with "3", and 0 hides it.
    const int count = achievements->HasCompleted();
    if (Engine::GameObject* badge = panel->achievementsNotification.get()) badge->SetActive(count > 0);
    if (Engine::UI::Text* text = panel->achievementsNotificationCount.get())
        text->SetText(std::to_string(count));
}

void Main::OnNotificationSelectedHandler(Core::Managers::InGameNotification* item) {
    if (auto* banners = Core::Managers::InGameNotificationsManager::instance()) {
        // A null item gives a null model, which the test below allows for; the reference keeps the
        // temporary alive to the end of the block.
        const auto& model = item ? item->Model() : nullptr;
        if (model && model->Type() == Core::Models::BaseItemType::Achievement)
            banners->CancelAllNotifications();
        else if (item)
            banners->CancelNotification(item);
    }
    // Runs for every tapped banner, whatever its type, and also when there was no item.
    OnAchievementsClick();
}

// Pulses the counter in two halves: icon and label grow while the label turns white, then the new
// number is set and everything goes back. In coinTweens_, 0 is the icon's scale, 1 the label's
// scale, 2 the way to white and 3 the way back.
void Main::OnUserDataChanged() {
    UI::TopUIPanel* panel = topUiPanel.get();
    auto* game = Core::Managers::GameManager::instance();
    Engine::UI::Text* label = panel ? panel->coinsLabel.get() : nullptr;
    auto user = game ? game->User() : nullptr;
    if (!label || !user) return;
    const std::string text = Utils::CommonUtils::GetStringNumberFormat(user->Coins());
    // The label keeps the old number during the first half. If 100 becomes 150 and then 200 before
    // the peak, the label still reads 100, so the pulse restarts and aims at 200.
    if (label->text() == text) return;
    // A pulse already under way keeps the colour it started from, so the label never stays white.
    if (!coinTweens_[2].IsActive() && !coinTweens_[3].IsActive()) coinLabelColor_ = label->color;
    // The earlier pulse is stopped first, or two pulses would drive the same scale and colour
    // against each other.
    for (Engine::TweenHandle& tween : coinTweens_)
        tween.Kill();
    Engine::GameObject* icon = panel->coinsIcon ? panel->coinsIcon->gameObject() : nullptr;
    if (icon) coinTweens_[0] = Engine::Tweens::DOScale(icon, CoinPulseScale, CoinPulseSeconds);
    coinTweens_[1] = Engine::Tweens::DOScale(label->gameObject(), CoinPulseScale, CoinPulseSeconds);
    // The label, the icon or this Main may be destroyed before the pulse peaks, so the completion
    // holds Refs and tests each one.
    const Engine::Ref<Engine::UI::Text> labelRef(label);
    const Engine::Ref<Engine::GameObject> iconRef(icon);
    const Engine::Ref<Main> self(this);
    coinTweens_[2] = Engine::UI::DOColor(label, Engine::Color::white(), CoinPulseSeconds);
    // The second half hangs on the colour tween because that one is always created, while the
    // icon's tween is missing when there is no icon. The tweens share one duration, so the way
    // back starts as the growth ends.
    coinTweens_[2].OnComplete([self, labelRef, iconRef, text] {
        Main* main = self.get();
        Engine::UI::Text* l = labelRef.get();
        if (!main || !l) return;
        l->SetText(text);
        if (Engine::GameObject* i = iconRef.get())
            main->coinTweens_[0] = Engine::Tweens::DOScale(i, 1, CoinPulseSeconds);
        main->coinTweens_[1] = Engine::Tweens::DOScale(l->gameObject(), 1, CoinPulseSeconds);
        // Kept in slot 3 so that a change during the fade back is seen as a running pulse and
        // coinLabelColor_ is not replaced by a half-faded colour.
        main->coinTweens_[3] = Engine::UI::DOColor(l, main->coinLabelColor_, CoinPulseSeconds);
    });
}

} // namespace Kestrim::Pazzim
