/*
 * Shows a filling bar for a fixed time and then moves on to the screen chosen at the start.
 * ShowScreen resets the bar, picks the destination through Target and starts the GoOn coroutine,
 * which waits and navigates. NextLevel is read before the wait, so changing it while the bar fills
 * has no effect on the current pass.
 */
#include "ui/screens/loading/LoadingScreen.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/localization/Localized.h"
#include "engine/resources/Template.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "ui/navigation/ScreenNavigationManager.h"

namespace Kestrim::Pazzim::UI::Screens {

void LoadingScreen::Deserialize(Engine::TemplateReader& reader) {
    BaseScreen::Deserialize(reader);
    reader.Required("PreloaderFill", PreloaderFill);
    reader.Required("PreloaderLabel", PreloaderLabel);
}

std::optional<MainScreensStates> LoadingScreen::Target(MainScreensStates previous, bool nextLevel,
                                                       bool tablet) {
    using S = MainScreensStates;
    // Phone and tablet states count alike as the origin; `tablet` only picks the form of the
    // destination.
    if (previous == S::GameplayScreenState || previous == S::GameplayTabletScreenState)
        return nextLevel ? GameplayState(tablet) : PacksState(tablet);
    if (previous == S::LevelsPacksScreenState || previous == S::LevelsPacksTabletScreenState)
        return GameplayState(tablet);
    return std::nullopt;
}

void LoadingScreen::ShowScreen() {
    Gameplay::PieceTouchDetector::LOCK = false;
    // SetAutoKill(false) keeps a finished tween alive, so it is killed by hand here and in
    // OnDestroy.
    fillTween.Kill();
    if (Engine::UI::Image* fill = PreloaderFill.get()) {
        fill->SetFillAmount(0);
        fillTween = Engine::UI::DOFillAmount(fill, 1, FillSeconds).SetAutoKill(false);
    }
    if (Engine::UI::Text* label = PreloaderLabel.get())
        label->SetText(Tamrook::Localization::Localized("key_loading"));

    std::optional<MainScreensStates> target;
    // Checked first, so in a debug build a chosen preset overrides both the previous screen and
    // NextLevel.
    if (Constants::DEBUG_BUILD && MainFlags::DebugPreset != "none")
        target = GameplayState(MainFlags::IsIPad); // a layout chosen in the cheats popup is played next
    else if (const ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        target = Target(navigation->PrevScreenState(), NextLevel, MainFlags::IsIPad);
    // With no destination the bar still fills, but no navigation is started.
    if (!target) return;
    // Showing the screen again drops the earlier wait, so it can't navigate as well.
    StopCoroutine(goOn_);
    goOn_ = StartCoroutine(GoOn(*target));
}

Engine::Routine LoadingScreen::GoOn(MainScreensStates target) {
    if (Engine::UI::Text* label = PreloaderLabel.get())
        label->SetText(Tamrook::Localization::Localized("key_loading"));
    // Same length as the fill tween, so the bar is full when the next screen opens.
    co_await Engine::Seconds{FillSeconds};
    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        navigation->Goto(target, "button");
}

void LoadingScreen::OnDestroy() {
    fillTween.Kill();
    // The flag is class-wide and outlives this object, so a false must be cleared or it would
    // steer the next load too.
    NextLevel = true;
}

} // namespace Kestrim::Pazzim::UI::Screens
