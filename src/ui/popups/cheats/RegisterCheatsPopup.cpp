#include "ui/popups/cheats/RegisterCheatsPopup.h"

#include "common/Constants.h"
#include "common/tour/Tour.h"
#include "engine/resources/Template.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/cheats/CheatsPopup.h"
#include "ui/tour/UiTourStops.h"

namespace Kestrim::Pazzim::UI {
namespace {
using Tour::Stage;

// One stop per panel; the popup shows as a debug build has it.
void AddCheatsStop(const std::string& name, size_t panel) {
    Tour::Add({.name = name,
               .order = Tour::Order::Popups,
               .show =
                   [](const Stage& stage) {
                       Constants::DEBUG_BUILD = true;
                       TourShowOverPacks(stage, PopupTypes::CheatsPopup);
                   },
               .ready =
                   [panel] {
                       const PopupsManager* popups = PopupsManager::instance();
                       auto* cheats = popups ? dynamic_cast<Popups::CheatsPopup*>(popups->Peek()) : nullptr;
                       if (cheats) cheats->ShowPanel(panel);
                       return cheats != nullptr;
                   },
               .hide =
                   [](const Stage& stage) {
                       TourClosePopup(stage, PopupTypes::CheatsPopup);
                       Constants::DEBUG_BUILD = Constants::DEBUG_BUILD_DEFAULT;
                   }});
}
} // namespace

void RegisterCheatsPopup() {
    Engine::ComponentRegistry::Add<Popups::CheatsPopup>("CheatsPopup");
    AddCheatsStop("popup_CheatsPopup", 0);
    AddCheatsStop("popup_CheatsPopup_layouts", 1);
    AddCheatsStop("popup_CheatsPopup_adverts", 2);
    AddCheatsStop("popup_CheatsPopup_config", 3);
}

} // namespace Kestrim::Pazzim::UI
