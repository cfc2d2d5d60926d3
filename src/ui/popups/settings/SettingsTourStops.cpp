/*
 * Registers the settings folder's popups as stops of the UI tour. Each stop is a popup type, a set
 * of hooks and a name suffix handed to AddPopupStop: applies picks the device kind, prepare and
 * tidy set up and undo outside state, open replaces the way the popup is opened, and opened fills
 * in the popup once it is there. RegisterSettingsTourStops is the single entry and adds the stops
 * in a fixed order.
 */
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

// The open hook below is given no Stage, so the device kind comes from the global flag. The open
// and tidy hooks must agree on this type, or the settings popup would stay behind.
PopupTypes SettingsType() {
    return MainFlags::IsIPad ? PopupTypes::SettingsTabletPopup : PopupTypes::SettingsPopup;
}

// Adds two stops for one settings type, one without preparation and one in a tournament. The
// tablet value is captured by copy because the hooks run after this function has returned.
void AddSettingsStops(PopupTypes type, bool tablet) {
    PopupStopHooks plain;
    plain.applies = [tablet](const Stage& stage) { return stage.tablet == tablet; };
    AddPopupStop(type, plain);
    // In a running tournament (the local service) the name button shows.
    PopupStopHooks tournament = plain;
    // The tournament has to exist before the popup does, since the popup decides in its Awake
    // whether the name button stays.
    tournament.prepare = [](const Stage&) {
        Tamrook::Tournaments::UseLocalTournament(
            Tamrook::Tournaments::LocalTournamentService::MakeRecord({}));
    };
    // Clears the tournament again, so that later stops do not run with it.
    tournament.tidy = [](const Stage&) {
        if (auto* tournaments = Tamrook::Tournaments::TournamentsManager::instance())
            tournaments->ClearTournaments();
    };
    AddPopupStop(type, tournament, "_tournament");
}

// An empty text gives the popup with nothing typed; the suffix tells the stops of the same popup
// type apart.
void AddAskNameStop(const std::string& suffix, const std::string& typed) {
    PopupStopHooks hooks;
    hooks.opened = [typed] {
        if (auto* ask = TourOpenPopup<Popups::AskNamePopup>()) ask->inputField->SetText(typed);
    };
    AddPopupStop(PopupTypes::AskNamePopup, hooks, suffix);
}
} // namespace

void RegisterSettingsTourStops() {
    AddSettingsStops(PopupTypes::SettingsPopup, false);
    AddSettingsStops(PopupTypes::SettingsTabletPopup, true);
    // Over the settings popup, as its language button opens it.
    PopupStopHooks language;
    // The type passed in is not needed, as SwitchLanguage asks for the language popup itself. The
    // settings popup is shown first, so the language popup comes over it.
    language.open = [](PopupTypes) {
        PopupsManager::instance()->AddPopup(SettingsType(), [](BasePopup* settings) {
            settings->Show();
            static_cast<Popups::SettingsPopup*>(settings)->SwitchLanguage();
        });
    };
    // This stop brought in a second popup, the settings underneath, and takes it away here.
    language.tidy = [](const Stage&) { PopupsManager::instance()->RemovePopup(SettingsType()); };
    AddPopupStop(PopupTypes::SelectLanguagePopup, language);
    // Four stars, as a player's drag leaves them.
    PopupStopHooks rating;
    rating.opened = [] {
        if (auto* rate = TourOpenPopup<Popups::RateUpGamePopup>()) rate->slider->SetValue(3.5f);
    };
    AddPopupStop(PopupTypes::RateUpGamePopup, rating);
    AddAskNameStop("", "");
    AddAskNameStop("_typed", "Quilt Fan 42");
}

} // namespace Kestrim::Pazzim::UI
