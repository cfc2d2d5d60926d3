/*
 * Fills the engine's registries for the UI layer in one straight pass: component names, sorting
 * layers, resets of class-wide state, then commands and tour stops. The names join data to code,
 * since a template finds its component class by the text given here. No screen or popup is built
 * in this function itself; it only leaves entries for later look-up. The order matters among the
 * tour stops, where a later registration may replace an earlier one.
 */
#include "ui/RegisterUi.h"

#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"
#include "engine/ui/SortingLayer.h"
#include "ui/cells/PuzzleListItem.h"
#include "ui/harness/HarnessCommands.h"
#include "ui/harness/PopupDataCommands.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/TopUIPanel.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupBackground.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/achievements/RegisterAchievementsPopup.h"
#include "ui/popups/buypack/BuyPuzzlesPackPopup.h"
#include "ui/popups/cheats/RegisterCheatsPopup.h"
#include "ui/popups/events/RegisterEventPopups.h"
#include "ui/popups/levelfailed/LevelFailedPopup.h"
#include "ui/popups/results/BonusPuzzlePopup.h"
#include "ui/popups/results/ResultPopupsTour.h"
#include "ui/popups/results/TakedPicturePopup.h"
#include "ui/popups/results/WinPopup.h"
#include "ui/popups/settings/RegisterSettingsPopups.h"
#include "ui/popups/shop/RegisterShopPopup.h"
#include "ui/popups/start/StartPopupTour.h"
#include "ui/popups/start/StartPuzzlePopup.h"
#include "ui/popups/tournaments/RegisterTournamentPopups.h"
#include "ui/screens/gameplay/GameplayScreen.h"
#include "ui/screens/gameplay/GameplayScreenCommands.h"
#include "ui/screens/gameplay/GameplayTourStops.h"
#include "ui/screens/loading/GameLoaderAnimator.h"
#include "ui/screens/loading/LoadingScreen.h"
#include "ui/screens/packs/PacksTourStops.h"
#include "ui/screens/packs/PuzzlesPacksScreen.h"
#include "ui/tour/TourScreen.h"
#include "ui/tour/UiTourStops.h"
#include "ui/widgets/ButtonFeel.h"
#include "ui/widgets/Preloader.h"
#include "ui/widgets/Pulse.h"
#include "ui/widgets/Spinner.h"
#include "ui/widgets/coins/FlyingCurrency.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"
#include "ui/widgets/tournaments/TournamentsPlayerListItem.h"

namespace Kestrim::Pazzim {

void RegisterUi() {
    using Engine::ComponentRegistry::Add;
    // The text must match the component name written in the templates, so change it only together
    // with them. A new component that a template names needs its own line here.
    Add<UI::UIManager>("UIManager");
    Add<UI::ScreenNavigationManager>("ScreenNavigationManager");
    Add<UI::PopupsManager>("PopupsManager");
    Add<UI::TopUIPanel>("TopUIPanel");
    // The two base classes are registered as well, so a template can name a plain screen or popup
    // without a class of its own.
    Add<UI::BaseScreen>("BaseScreen");
    Add<UI::BasePopup>("BasePopup");
    Add<UI::PopupBackground>("PopupBackground");
    Add<UI::TourScreen>("TourScreen");
    Add<UI::Widgets::Preloader>("Preloader");
    Add<UI::Widgets::ButtonFeel>("ButtonFeel");
    Add<UI::Widgets::Spinner>("Spinner");
    Add<UI::Widgets::Pulse>("Pulse");
    Add<UI::Screens::GameplayScreen>("GameplayScreen");
    Add<UI::Screens::LoadingScreen>("LoadingScreen");
    Add<UI::Screens::GameLoaderAnimator>("GameLoaderAnimator");
    Add<UI::Popups::LevelFailedPopup>("LevelFailedPopup");
    Add<UI::Widgets::Pulse>("Pulse");
    // The texts leave out the C++ namespace, so classes of the same name in different namespaces
    // would need different texts here.
    Add<UI::Widgets::PuzzleItemPreviewSetter>("PuzzleItemPreviewSetter");
    Add<UI::ListItems::PuzzleListItem>("PuzzleListItem");
    Add<UI::Screens::PuzzlesPacksScreen>("PuzzlesPacksScreen");
    Add<UI::Popups::BuyPuzzlesPackPopup>("BuyPuzzlesPackPopup");
    Add<UI::Screens::EventBannerListItem>("EventBannerListItem");
    Add<UI::Screens::TournamentsBannerListItem>("TournamentsBannerListItem");
    Add<UI::Widgets::FlyingCurrency>("FlyingCurrency");
    Add<UI::ListItems::TournamentsPlayerListItem>("TournamentsPlayerListItem");
    Add<UI::Popups::StartPuzzlePopup>("StartPuzzlePopup");
    Add<UI::Popups::WinPopup>("WinPopup");
    Add<UI::Popups::TakedPicturePopup>("TakedPicturePopup");
    Add<UI::Popups::BonusPuzzlePopup>("BonusPuzzlePopup");
    Add<UI::ListItems::PuzzleListItem>("PuzzleListItem");
    Add<UI::Screens::PuzzlesPacksScreen>("PuzzlesPacksScreen");
    Add<UI::Screens::EventBannerListItem>("EventBannerListItem");
    Add<UI::Screens::TournamentsBannerListItem>("TournamentsBannerListItem");
    // Above the field's layers: the popups, the top bar over some popups (and the flying coins),
    // then the overlays (preloader, splash, debug widgets, full-screen adverts). Set whole: the
    // engine's own list has TopLayer before Popups.
    Engine::SortingLayer::SetLayers({"Background", "Default", "PuzzlesOnField", "SelectedPuzzles", "UI",
                                     "Popups", "TopLayer", "Overlay"});
    // State held in statics outlives the objects of its class, so it is registered with a
    // description and a function that puts it back. A new static that must not carry over has to
    // be covered by such a function.
    Engine::ProcessState::Add("PuzzlesPacksScreen tab, scroll positions and return flags",
                              [] { UI::Screens::PuzzlesPacksScreenFlags::Reset(); });
    // These lambdas capture nothing: they outlive this call and reach only static members.
    Engine::ProcessState::Add("GameplayScreen.IsTutor, IsFirstHintUse and the fixed level",
                              [] { UI::Screens::GameplayScreen::ResetClassState(); });
    // The reset value here is true; clearing it to false like an ordinary flag would leave a
    // different starting state.
    Engine::ProcessState::Add("LoadingScreen.NextLevel",
                              [] { UI::Screens::LoadingScreen::NextLevel = true; });
    UI::Screens::RegisterGameplayScreenCommands();
    // ResetClassState also drops the handlers of both cell events, so a list has to subscribe
    // again after a reset.
    Engine::ProcessState::Add("PuzzleListItem events, stagger and failure counters",
                              [] { UI::ListItems::PuzzleListItem::ResetClassState(); });
    // From here on each area registers its own entries, so an addition to an existing area belongs
    // in that area's function.
    UI::RegisterHarnessCommands();
    UI::RegisterPopupDataCommands();
    // Kept ahead of the other tour registrations, because the last call in this function counts on
    // earlier stops being there to replace.
    UI::RegisterUiTourStops();
    UI::Popups::RegisterAchievementsPopup();
    UI::Popups::RegisterTournamentPopups();
    UI::Popups::RegisterEventPopups();
    UI::Popups::RegisterStartPopupTour();
    UI::Popups::RegisterResultPopupsTour();
    UI::RegisterSettingsPopups();
    UI::RegisterShopPopup();
    UI::RegisterCheatsPopup();
    UI::Screens::RegisterPacksTourStops();
    UI::Screens::RegisterGameplayTourStops(); // after the screens' own: some replace theirs
}

} // namespace Kestrim::Pazzim
