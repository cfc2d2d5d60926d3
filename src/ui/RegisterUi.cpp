#include "ui/RegisterUi.h"

#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"
#include "engine/ui/SortingLayer.h"
#include "ui/harness/HarnessCommands.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/TopUIPanel.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupBackground.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/levelfailed/LevelFailedPopup.h"
#include "ui/screens/gameplay/GameplayScreen.h"
#include "ui/screens/gameplay/GameplayScreenCommands.h"
#include "ui/screens/gameplay/GameplayTourStops.h"
#include "ui/screens/loading/GameLoaderAnimator.h"
#include "ui/screens/loading/LoadingScreen.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"
#include "ui/tour/TourScreen.h"
#include "ui/tour/UiTourStops.h"
#include "ui/widgets/ButtonFeel.h"
#include "ui/widgets/Preloader.h"
#include "ui/widgets/Spinner.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"

namespace Kestrim::Pazzim {

void RegisterUi() {
    using Engine::ComponentRegistry::Add;
    Add<UI::UIManager>("UIManager");
    Add<UI::ScreenNavigationManager>("ScreenNavigationManager");
    Add<UI::PopupsManager>("PopupsManager");
    Add<UI::TopUIPanel>("TopUIPanel");
    Add<UI::BaseScreen>("BaseScreen");
    Add<UI::BasePopup>("BasePopup");
    Add<UI::PopupBackground>("PopupBackground");
    Add<UI::TourScreen>("TourScreen");
    Add<UI::Widgets::Preloader>("Preloader");
    Add<UI::Widgets::ButtonFeel>("ButtonFeel");
    Add<UI::Widgets::Spinner>("Spinner");
    Add<UI::Screens::GameplayScreen>("GameplayScreen");
    Add<UI::Screens::LoadingScreen>("LoadingScreen");
    Add<UI::Screens::GameLoaderAnimator>("GameLoaderAnimator");
    Add<UI::Popups::LevelFailedPopup>("LevelFailedPopup");
    Add<UI::Widgets::PuzzleItemPreviewSetter>("PuzzleItemPreviewSetter");
    // Above the field's layers: the popups, the top bar over some popups, then the overlays
    // (preloader, splash, debug widgets, full-screen adverts).
    for (const char* layer : {"Popups", "TopLayer", "Overlay"})
        Engine::SortingLayer::IndexOf(layer);
    Engine::ProcessState::Add("PuzzlesPacksScreen tab, scroll positions and return flags",
                              [] { UI::Screens::PuzzlesPacksScreenFlags::Reset(); });
    Engine::ProcessState::Add("GameplayScreen.IsTutor, IsFirstHintUse and the fixed level",
                              [] { UI::Screens::GameplayScreen::ResetClassState(); });
    Engine::ProcessState::Add("LoadingScreen.NextLevel",
                              [] { UI::Screens::LoadingScreen::NextLevel = true; });
    UI::Screens::RegisterGameplayScreenCommands();
    UI::RegisterHarnessCommands();
    UI::RegisterUiTourStops();
    UI::Screens::RegisterGameplayTourStops(); // after the screens' own: some replace theirs
}

} // namespace Kestrim::Pazzim
