#include "ui/popups/settings/SettingsTourStops.h"

#include "common/MainFlags.h"
#include "player/tournaments/LocalTournamentService.h"
#include "player/tournaments/TournamentCommands.h"
#include "player/tournaments/TournamentsManager.h"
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
    const auto applies = [tablet](const Stage& stage) { return stage.tablet == tablet; };
    AddPopupStop(type, {.applies = applies});
    // In a running tournament (the local service) the name button shows.
    AddPopupStop(type,
                 {.applies = applies,
                  .prepare =
                      [](const Stage&) {
                          Tamrook::Tournaments::UseLocalTournament(
                              Tamrook::Tournaments::LocalTournamentService::MakeRecord({}));
                      },
                  .tidy =
                      [](const Stage&) {
                          if (auto* tournaments = Tamrook::Tournaments::TournamentsManager::instance())
                              tournaments->ClearTournaments();
                      }},
                 "_tournament");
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
