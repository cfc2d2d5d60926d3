/*
 * Registers the popup's component under the name "CheatsPopup" and adds four tour stops that
 * differ only in suffix and panel index.
 */
#include "ui/popups/cheats/RegisterCheatsPopup.h"

#include "common/Constants.h"
#include "engine/resources/Template.h"
#include "ui/popups/cheats/CheatsPopup.h"
#include "ui/tour/UiTourStops.h"

namespace Kestrim::Pazzim::UI {
namespace {
using Tour::Stage;

// One stop per panel; the popup shows as a debug build has it.
void AddCheatsStop(const std::string& suffix, size_t panel) {
    PopupStopHooks hooks;
    hooks.prepare = [](const Stage&) { Constants::DEBUG_BUILD = true; };
    // Restores the default, so the flag raised for this stop does not carry over to the next.
    hooks.tidy = [](const Stage&) { Constants::DEBUG_BUILD = Constants::DEBUG_BUILD_DEFAULT; };
    hooks.opened = [panel] {
        if (auto* cheats = TourOpenPopup<Popups::CheatsPopup>()) cheats->ShowPanel(panel);
    };
    AddPopupStop(PopupTypes::CheatsPopup, hooks, suffix);
}
} // namespace

void RegisterCheatsPopup() {
    Engine::ComponentRegistry::Add<Popups::CheatsPopup>("CheatsPopup");
    // The indexes follow the order of the template's "panels" list.
    AddCheatsStop("", 0);
    AddCheatsStop("_layouts", 1);
    AddCheatsStop("_adverts", 2);
    AddCheatsStop("_config", 3);
}

} // namespace Kestrim::Pazzim::UI
