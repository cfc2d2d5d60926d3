#include "ui/popups/settings/SettingsTourStops.h"

#include "common/MainFlags.h"
#include "ui/popups/settings/AskNamePopup.h"
#include "ui/popups/settings/RateUpGamePopup.h"
#include "ui/popups/settings/SettingsPopup.h"
#include "ui/tour/UiTourStops.h"

namespace Kestrim::Pazzim::UI {
namespace {
using Tour::Stage;

PopupTypes SettingsType() {
    return MainFlags::IsIPad ? PopupTypes::SettingsTabletPopup : PopupTypes::SettingsPopup;
}

void AddSettingsStop(PopupTypes type, bool tablet) {
    AddPopupStop(type, {.applies = [tablet](const Stage& stage) { return stage.tablet == tablet; }});
}

void AddAskNameStop(const std::string& suffix, const std::string& typed) {
    AddPopupStop(PopupTypes::AskNamePopup,
                 {.opened =
                      [typed] {
                          if (auto* ask = TourOpenPopup<Popups::AskNamePopup>())
                              ask->inputField->SetText(typed);
                      }},
                 suffix);
}
} // namespace

void RegisterSettingsTourStops() {
    AddSettingsStop(PopupTypes::SettingsPopup, false);
    AddSettingsStop(PopupTypes::SettingsTabletPopup, true);
    // Over the settings popup, as its language button opens it.
    AddPopupStop(PopupTypes::SelectLanguagePopup,
                 {.tidy = [](const Stage&) { PopupsManager::instance()->RemovePopup(SettingsType()); },
                  .open =
                      [](PopupTypes) {
                          PopupsManager::instance()->AddPopup(SettingsType(), [](BasePopup* settings) {
                              settings->Show();
                              static_cast<Popups::SettingsPopup*>(settings)->SwitchLanguage();
                          });
                      }});
    // Four stars, as a player's drag leaves them.
    AddPopupStop(PopupTypes::RateUpGamePopup, {.opened = [] {
                     if (auto* rate = TourOpenPopup<Popups::RateUpGamePopup>()) rate->slider->SetValue(3.5f);
                 }});
    AddAskNameStop("", "");
    AddAskNameStop("_typed", "Quilt Fan 42");
}

} // namespace Kestrim::Pazzim::UI
