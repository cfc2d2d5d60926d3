/*
 * Adds each component class to the registry under its own class name, then registers a reset for
 * the one piece of static state among them and the tour stops.
 */
#include "ui/popups/settings/RegisterSettingsPopups.h"

#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"
#include "ui/popups/settings/AskNamePopup.h"
#include "ui/popups/settings/LanguageItem.h"
#include "ui/popups/settings/RateUpGamePopup.h"
#include "ui/popups/settings/SelectLanguagePopup.h"
#include "ui/popups/settings/SettingsPopup.h"
#include "ui/popups/settings/SettingsTourStops.h"
#include "ui/widgets/InvertedToggleEvent.h"
#include "ui/widgets/SlicedMultiplicator.h"

namespace Kestrim::Pazzim::UI {

void RegisterSettingsPopups() {
    using Engine::ComponentRegistry::Add;
    Add<Popups::SettingsPopup>("SettingsPopup");
    Add<Popups::SelectLanguagePopup>("SelectLanguagePopup");
    Add<ListItems::LanguageItem>("LanguageItem");
    Add<Popups::RateUpGamePopup>("RateUpGamePopup");
    Add<Popups::AskNamePopup>("AskNamePopup");
    Add<Widgets::InvertedToggleEvent>("InvertedToggleEvent");
    Add<Widgets::SlicedMultiplicator>("SlicedMultiplicator");
    // OnItemSelected is static and outlives the popup that set it. After this reset a tap on a row
    // plays its click and reports to nobody.
    Engine::ProcessState::Add("LanguageItem.OnItemSelected",
                              [] { ListItems::LanguageItem::OnItemSelected = nullptr; });
    RegisterSettingsTourStops();
}

} // namespace Kestrim::Pazzim::UI
