/*
 * Registers the UI's stops with the tour; nothing is shown until the runner calls their hooks. The
 * helpers at the top look up the UI, popup and navigation managers afresh on each call and do
 * nothing when one is absent, so hooks can be stored before the interface exists. A show hook
 * stages the top bar and requests a screen or popup, ready polls until it is there, and hide
 * undoes the staging for the next stop. Screens, popups and overlays each have their own function,
 * called from RegisterUiTourStops.
 */
#include "ui/tour/UiTourStops.h"

#include "common/Constants.h"
#include "common/tour/Tour.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/Application.h"
#include "engine/resources/Resources.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupsManager.h"

#include <filesystem>
#include <memory>

namespace Kestrim::Pazzim::UI {
namespace {
namespace Order = Tour::Order;
using Tour::Stage;
using Tour::Stop;
using S = MainScreensStates;

// Null when there is no UIManager or no panel for the device kind, so callers check the result
// before staging anything.
TopUIPanel* Panel(const Stage& stage) {
    UIManager* ui = UIManager::instance();
    return ui ? ui->TopPanel(stage.tablet) : nullptr;
}

// Looks where the popup would be loaded from: an archive popup needs its asset file under the
// bundles folder, any other a .json that Resources can resolve.
bool TemplateExists(PopupTypes type) {
    if (RequestedThrough(type) != PopupSource::Archive)
        return !Engine::Resources::ResolvePath(ResourcePath(type), {".json"}).empty();
    // With an error code the check does not throw; a missing folder simply counts as no template.
    std::error_code ec;
    return std::filesystem::is_regular_file(Engine::Application::streamingAssetsPath() + "/bundles/" +
                                                ArchiveName(type) + "/" + ArchiveAssetPath(type),
                                            ec);
}

// An archive popup is handed over through a callback, so it may not be open yet when this returns;
// the stop's ready hook waits for it. The other kinds are returned directly and shown here, unless
// the result is null.
void Open(PopupTypes type) {
    PopupsManager* popups = PopupsManager::instance();
    if (!popups) return;
    if (RequestedThrough(type) == PopupSource::Archive)
        popups->AddPopup(type, [](BasePopup* popup) { popup->Show(); });
    else if (BasePopup* popup = popups->AddPopup(type))
        popup->Show();
}

void Close(PopupTypes type) {
    if (PopupsManager* popups = PopupsManager::instance()) popups->RemovePopup(type);
}

bool IsOpen(PopupTypes type) {
    const PopupsManager* popups = PopupsManager::instance();
    return popups && popups->IsPopupAdded(type);
}

void Goto(MainScreensStates state) {
    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        navigation->Goto(state, "tour");
}

// Serves as the ready hook of the screen stops: the shot waits until the navigation reports the
// state that Goto asked for.
bool IsAt(MainScreensStates state) {
    const ScreenNavigationManager* navigation = ScreenNavigationManager::instance();
    return navigation && navigation->CurrentState == state;
}

// The packs screen shows a coin balance and an achievements badge, as a player sees them.
void StageTopBar(const Stage& stage, bool shown) {
    // The one function both stages and resets the top bar: shown gives 12345 coins and a visible
    // badge, otherwise 0 coins and a hidden one. The count's text is "3" either way.
    TopUIPanel* panel = Panel(stage);
    if (!panel) return;
    if (Engine::UI::Text* coins = panel->coinsLabel.get())
        coins->SetText(Utils::CommonUtils::GetStringNumberFormat(shown ? 12345 : 0));
    if (Engine::GameObject* badge = panel->achievementsNotification.get()) badge->SetActive(shown);
    if (Engine::UI::Text* count = panel->achievementsNotificationCount.get()) count->SetText("3");
}

// Popups are shown over the packs screen with its sample balance and badge.
void OverPacks(const Stage& stage) {
    StageTopBar(stage, true);
    Goto(PacksState(stage.tablet));
}

// A pack open on the packs screen: the back arrow and the pack's name, as the packs screen shows them.
void ShowPackName(const Stage& stage, bool shown) {
    TopUIPanel* panel = Panel(stage);
    if (!panel) return;
    // Passing shown on means that hiding the pack name also clears the sample balance and badge,
    // so the stop leaves the bar as the other screen stops do.
    StageTopBar(stage, shown);
    if (Engine::UI::Button* back = panel->backButton.get()) back->gameObject()->SetActive(shown);
    if (Engine::GameObject* name = panel->levelsPackNameContainer.get()) name->SetActive(shown);
    if (Engine::UI::Text* label = panel->levelsPackNameLabel.get()) label->SetText(shown ? "Nature" : "");
}

// Comes right after the packs state's stop, while the packs screen is current.
void AddPackNameStop(MainScreensStates packs) {
    // The show hook changes only the top bar and never calls Goto, so this stop relies on the
    // packs state's stop having run just before it.
    Tour::Add({.name = std::string("topbar_pack_open_") + ToString(packs),
               .order = Order::Screens,
               .applies = [packs](const Stage& stage) { return PacksState(stage.tablet) == packs; },
               .show = [](const Stage& stage) { ShowPackName(stage, true); },
               .hide = [](const Stage& stage) { ShowPackName(stage, false); }});
}

void AddScreenStops() {
    Tour::Add({.name = "state_EmptyState",
               .order = Order::Screens,
               .show =
                   [](const Stage& stage) {
                       // Sets the state on the panel itself instead of navigating, so there is no
                       // screen to wait for and a fixed ten frames take the place of a ready hook.
                       if (TopUIPanel* panel = Panel(stage)) panel->ChangeScreenState(S::EmptyState);
                   },
               .settleFrames = 10});
    for (S state : AllScreenStates()) {
        // Already covered by the stop above, which must not be followed by a second one of the
        // same name that navigates.
        if (state == S::EmptyState) continue;
        // These two flags mark states that belong to one device kind. On a tablet
        // GameplayScreenState is left out and GameplayTabletScreenState is shown, on a phone the
        // reverse; a state with neither flag is shown on both.
        const bool tabletState =
            state == S::GameplayTabletScreenState || state == S::LevelsPacksTabletScreenState;
        const bool phoneState = state == S::GameplayScreenState || state == S::LevelsPacksScreenState;
        // True for the packs state of either device kind, because the kind is known only when the
        // stage is passed to the hooks.
        const bool packs = state == PacksState(true) || state == PacksState(false);
        Tour::Add({.name = std::string("state_") + ToString(state),
                   .order = Order::Screens,
                   .applies = [tabletState, phoneState](
                                  const Stage& stage) { return stage.tablet ? !phoneState : !tabletState; },
                   .show =
                       [state, packs](const Stage& stage) {
                           // Called for every state, not just packs, so that the other screens
                           // start from an empty balance and no badge.
                           StageTopBar(stage, packs);
                           Goto(state);
                       },
                   .ready = [state] { return IsAt(state); },
                   .hide = [](const Stage& stage) { StageTopBar(stage, false); }});
        if (packs) AddPackNameStop(state);
    }
}

constexpr float kStackedOffset = 360;

// Shifts the panel of BadConnectionPopup, the one opened first, relative to where it is. The show
// hook passes 360 and the hide hook -360, so the two cancel out.
void MoveLowerPopup(float by) {
    const PopupsManager* popups = PopupsManager::instance();
    if (!popups) return;
    for (BasePopup* popup : popups->CachedPopups())
        if (Engine::GameObject* panel =
                popup->popupType == PopupTypes::BadConnectionPopup ? popup->panel.get() : nullptr)
            panel->transform().anchoredPosition.y += by;
}

// A stop is registered for every popup type, even without a template; whether it applies is
// decided while the tour runs.
void AddPopupStops() {
    for (const PopupTypeInfo& info : AllPopupTypes())
        AddPopupStop(info.type);
    // Two stacked; the lower one is moved up, so that it shows dimmed under the top one.
    Tour::Add(
        {.name = "popups_stacked",
         .order = Order::Popups + 1,
         .show =
             [](const Stage& stage) {
                 OverPacks(stage);
                 Open(PopupTypes::BadConnectionPopup);
                 Open(PopupTypes::DiskFullPopup);
                 MoveLowerPopup(kStackedOffset);
             },
         .ready = [] { return IsOpen(PopupTypes::BadConnectionPopup) && IsOpen(PopupTypes::DiskFullPopup); },
         .hide =
             [](const Stage& stage) {
                 // Moved back before the popups are closed, while the lower one can still be found
                 // among the cached popups.
                 MoveLowerPopup(-kStackedOffset);
                 Close(PopupTypes::DiskFullPopup);
                 Close(PopupTypes::BadConnectionPopup);
                 StageTopBar(stage, false);
             }});
}

void ShowDebugWidgets(bool shown) {
    // Hiding returns to the build's default rather than to false, so a debug build keeps its
    // widgets. The flag is set before PrepareDebug is called.
    Constants::DEBUG_BUILD = shown || Constants::DEBUG_BUILD_DEFAULT;
    if (UIManager* ui = UIManager::instance()) ui->PrepareDebug();
}

void AddOverlayStops() {
    Tour::Add({.name = "preloader",
               .order = Order::Overlays,
               .show =
                   [](const Stage&) {
                       if (PopupsManager* popups = PopupsManager::instance())
                           popups->ShowGamePreloader(false);
                   },
               .settleFrames = 20,
               .hide =
                   [](const Stage&) {
                       if (PopupsManager* popups = PopupsManager::instance()) popups->HideGamePreloader();
                   }});
    Tour::Add({.name = "debug_widgets",
               .order = Order::Overlays,
               .show = [](const Stage&) { ShowDebugWidgets(true); },
               .hide = [](const Stage&) { ShowDebugWidgets(false); }});
}
} // namespace

// The hooks are copied into the stop's own functions, and an empty hook means the plain behaviour.
// A suffix gives the same popup type a further stop under its own name.
void AddPopupStop(PopupTypes type, PopupStopHooks hooks, const std::string& suffix) {
    // Shared because the ready and hide functions hold separate copies of what they capture; a
    // plain bool would let each change only its own.
    const auto openedRun = std::make_shared<bool>(false);
    Tour::Add(
        {.name = std::string("popup_") + ToString(type) + suffix,
         .order = Order::Popups,
         .applies = [type, applies = hooks.applies](
                        const Stage& stage) { return TemplateExists(type) && (!applies || applies(stage)); },
         .show =
             [type, prepare = hooks.prepare, open = hooks.open](const Stage& stage) {
                 // The packs screen and top bar come first, then prepare, then the request, so the
                 // popup finds the game's data in place when it opens.
                 OverPacks(stage);
                 if (prepare) prepare(stage);
                 if (open)
                     open(type);
                 else
                     Open(type);
             },
         .ready =
             [type, ready = hooks.ready, opened = hooks.opened, done = openedRun] {
                 if (!IsOpen(type)) return false;
                 // The runner asks ready many times, so the flag lets opened run once per showing.
                 // It runs before the ready hook is consulted, which may therefore wait for
                 // something that opened started.
                 if (opened && !*done) opened();
                 *done = true;
                 return !ready || ready();
             },
         .hide =
             [type, tidy = hooks.tidy, done = openedRun](const Stage& stage) {
                 *done = false;
                 // The popup is closed before tidy runs, so the state it was showing is not reset
                 // beneath it. The flag is already cleared, so another showing would run opened
                 // again.
                 Close(type);
                 if (tidy) tidy(stage);
                 StageTopBar(stage, false);
             }});
}

void RegisterUiTourStops() {
    Tour::Add({.name = "splash",
               .order = Order::Splash,
               .show =
                   [](const Stage&) {
                       // Part way, as a player sees it while the game starts.
                       UIManager* ui = UIManager::instance();
                       if (!ui) return;
                       // The splash's own tween is stopped first; left running, it could move the
                       // bar away from the 0.6 set below.
                       ui->splashTween.Kill();
                       if (Engine::UI::Image* fill = ui->progressFill.get()) fill->SetFillAmount(0.6f);
                   },
               .settleFrames = 10,
               .hide =
                   [](const Stage&) {
                       if (UIManager* ui = UIManager::instance()) ui->CloseSplash();
                   }});
    AddScreenStops();
    AddPopupStops();
    AddOverlayStops();
}

} // namespace Kestrim::Pazzim::UI
