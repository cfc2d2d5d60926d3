#include "ui/RegisterUi.h"

#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"
#include "engine/ui/SortingLayer.h"
#include "ui/cells/PuzzleListItem.h"
#include "ui/harness/HarnessCommands.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/TopUIPanel.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupBackground.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/buypack/BuyPuzzlesPackPopup.h"
#include "ui/screens/packs/PacksTourStops.h"
#include "ui/screens/packs/PuzzlesPacksScreen.h"
#include "ui/tour/TourScreen.h"
#include "ui/tour/UiTourStops.h"
#include "ui/widgets/ButtonFeel.h"
#include "ui/widgets/Preloader.h"
#include "ui/widgets/Pulse.h"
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
    Add<UI::Widgets::Pulse>("Pulse");
    Add<UI::Widgets::PuzzleItemPreviewSetter>("PuzzleItemPreviewSetter");
    Add<UI::ListItems::PuzzleListItem>("PuzzleListItem");
    Add<UI::Screens::PuzzlesPacksScreen>("PuzzlesPacksScreen");
    Add<UI::Popups::BuyPuzzlesPackPopup>("BuyPuzzlesPackPopup");
    Add<UI::Screens::EventBannerListItem>("EventBannerListItem");
    Add<UI::Screens::TournamentsBannerListItem>("TournamentsBannerListItem");
    // Above the field's layers: the popups, the top bar over some popups, then the overlays
    // (preloader, splash, debug widgets, full-screen adverts).
    for (const char* layer : {"Popups", "TopLayer", "Overlay"})
        Engine::SortingLayer::IndexOf(layer);
    Engine::ProcessState::Add("PuzzlesPacksScreen tab, scroll positions and return flags",
                              [] { UI::Screens::PuzzlesPacksScreenFlags::Reset(); });
    Engine::ProcessState::Add("PuzzleListItem events, stagger and failure counters",
                              [] { UI::ListItems::PuzzleListItem::ResetClassState(); });
    UI::RegisterHarnessCommands();
    UI::RegisterUiTourStops();
    UI::Screens::RegisterPacksTourStops();
}

} // namespace Kestrim::Pazzim
