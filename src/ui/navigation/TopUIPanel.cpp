/*
 * Binds the widgets of the top bar to the template and switches five of them on or off by screen
 * state. ChangeScreenState treats the phone and tablet values of a screen alike, so one rule
 * serves both device kinds. Deserialize has to fill the references first, since Show silently
 * skips an empty one.
 */
#include "ui/navigation/TopUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI {
namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.get()) o->SetActive(shown);
}
// Switches the whole object that carries the component, not the component alone.
template <class C> void Show(const Engine::Ref<C>& component, bool shown) {
    if (C* c = component.get()) c->gameObject()->SetActive(shown);
}
} // namespace

// Of the five switched objects, a gameplay state shows just coinsButton, a packs state shows all
// but levelsPackNameContainer, and LoadingScreenState shows none. The achievements widgets are not
// touched here.
void TopUIPanel::ChangeScreenState(MainScreensStates state) {
    using S = MainScreensStates;
    const bool gameplay = state == S::GameplayScreenState || state == S::GameplayTabletScreenState;
    const bool packs = state == S::LevelsPacksScreenState || state == S::LevelsPacksTabletScreenState;
    if (Engine::UI::Button* back = backButton.get()) back->SetEnabled(true);
    Show(background, packs);
    Show(coinsButton, gameplay || packs);
    Show(settingsButton, packs);
    Show(tournamentsButton, packs);
    // Hidden on each change, so code that wants the pack name visible must show it after this
    // call.
    Show(levelsPackNameContainer, false);
}

void TopUIPanel::Deserialize(Engine::TemplateReader& r) {
    r.Required("background", background);
    r.Required("levelsPackNameContainer", levelsPackNameContainer);
    r.Required("levelsPackNameLabel", levelsPackNameLabel);
    r.Required("backButton", backButton);
    r.Required("coinsButton", coinsButton);
    r.Required("settingsButton", settingsButton);
    r.Required("achievementsButton", achievementsButton);
    r.Required("achievementsButtonIcon", achievementsButtonIcon);
    r.Required("achievementsNotification", achievementsNotification);
    r.Required("achievementsNotificationCount", achievementsNotificationCount);
    r.Required("tournamentsButton", tournamentsButton);
    r.Required("tournamentsNotification", tournamentsNotification);
    r.Required("tournamentsNotificationCount", tournamentsNotificationCount);
    r.Required("coinsLabel", coinsLabel);
    r.Required("coinsIcon", coinsIcon);
    r.Required("fade", fade);
    r.Required("canvas", canvas);
    r.Required("canvasCoinsPlate", canvasCoinsPlate);
    r.Required("canvasAchievementsButton", canvasAchievementsButton);
    r.Required("canvasTournamentsButton", canvasTournamentsButton);
    r.Required("plusButton", plusButton);
    r.Required("empty", empty);
    r.Required("tutorialPointer", tutorialPointer);
    tutorialPointerNormal = r.Sprite("tutorialPointerNormal");
    tutorialPointerPressed = r.Sprite("tutorialPointerPressed");
    // One message covers both sprites, so it names the two keys even when just one is absent.
    if (!r.Has("tutorialPointerNormal") || !r.Has("tutorialPointerPressed"))
        r.Error("'" + r.self()->path() + "' needs 'tutorialPointerNormal' and 'tutorialPointerPressed'");
}

} // namespace Kestrim::Pazzim::UI
