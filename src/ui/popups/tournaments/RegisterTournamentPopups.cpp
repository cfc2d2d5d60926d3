#include "ui/popups/tournaments/RegisterTournamentPopups.h"

#include "engine/resources/Template.h"
#include "player/tournaments/LocalTournamentService.h"
#include "player/tournaments/TournamentCommands.h"
#include "player/tournaments/TournamentsManager.h"
#include "ui/harness/PopupDataCommands.h"
#include "ui/popups/tournaments/TournamentFinishPopup.h"
#include "ui/popups/tournaments/TournamentsPopup.h"
#include "ui/tour/UiTourStops.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Tamrook::Tournaments::LocalTournamentService;

std::function<void(const Tour::Stage&)> Group(const char* status, const char* league, int players,
                                              int place) {
    return [=](const Tour::Stage&) {
        LocalTournamentService::Group group;
        group.status = status;
        group.league = league;
        group.players = players;
        group.place = place;
        group.timeLeftSeconds = 2 * 86400 + 5 * 3600 + 3 * 60 + 9;
        Tamrook::Tournaments::UseLocalTournament(LocalTournamentService::MakeRecord(group));
    };
}

// After the shot the game is unconnected again, as it ships, so that no later stop finds a
// tournament (the packs screen would open the finish popup of a finished one).
void Unplug(const Tour::Stage&) {
    if (auto* manager = Tamrook::Tournaments::TournamentsManager::instance()) {
        manager->SetService(nullptr);
        manager->ClearTournaments();
    }
}

// The open tournaments popup of this device kind.
TournamentsPopup* OpenStandings(bool tablet) {
    return dynamic_cast<TournamentsPopup*>(
        OpenPopupOfType(tablet ? PopupTypes::TournamentsTabletPopup : PopupTypes::TournamentsPopup));
}

void AddStop(PopupTypes type, bool tablet, const std::string& suffix,
             std::function<void(const Tour::Stage&)> prepare, std::function<void()> opened = {}) {
    PopupStopHooks hooks;
    hooks.applies = [tablet](const Tour::Stage& stage) { return stage.tablet == tablet; };
    hooks.prepare = std::move(prepare);
    hooks.opened = std::move(opened);
    hooks.tidy = Unplug;
    AddPopupStop(type, hooks, suffix);
}

} // namespace

void RegisterTournamentPopups() {
    using Engine::ComponentRegistry::Add;
    Add<TournamentsPopup>("TournamentsPopup");
    Add<TournamentFinishPopup>("TournamentFinishPopup");
    Add<ListItems::TournamentsLeagueListItem>("TournamentsLeagueListItem");
    Add<ListItems::TournamentsLeagueChangeListItem>("TournamentsLeagueChangeListItem");
    for (const bool tablet : {false, true}) {
        const PopupTypes standings =
            tablet ? PopupTypes::TournamentsTabletPopup : PopupTypes::TournamentsPopup;
        AddStop(standings, tablet, "", Group("running", "silver", 15, 6));
        // The player far down the list, the list at its top: the pinned copy shows at the bottom.
        AddStop(standings, tablet, "_pinned", Group("running", "gold", 20, 16), [tablet] {
            if (TournamentsPopup* popup = OpenStandings(tablet); popup && popup->scroll)
                popup->scroll->SetVerticalNormalizedPosition(1);
        });
    }
    // One type on both kinds of device.
    PopupStopHooks reward, none;
    reward.prepare = Group("finished", "silver", 15, 1);
    none.prepare = Group("finished", "bronze", 15, 9);
    reward.tidy = none.tidy = Unplug;
    AddPopupStop(PopupTypes::TournamentFinishPopup, reward);
    AddPopupStop(PopupTypes::TournamentFinishPopup, none, "_no_reward");
}

} // namespace Kestrim::Pazzim::UI::Popups
