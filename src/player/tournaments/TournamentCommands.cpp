/*
 * Lets a driver script put a made-up or supplied tournament into the running game. RequestedRecord
 * turns the request into a record, UseLocalTournament wraps it in a LocalTournamentService, hands
 * that to the manager and fetches, and the command then reads its answer from the manager, not
 * from the record. A repeated command builds a new service, so an earlier claim is forgotten.
 */
#include "player/tournaments/TournamentCommands.h"

#include "common/Constants.h"
#include "engine/core/GameObject.h"
#include "engine/driver/DriverRequest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/tournaments/LocalTournamentService.h"
#include "player/tournaments/TournamentsManager.h"

namespace Tamrook::Tournaments {
namespace {
using Engine::Driver::Outcome;
using nlohmann::json;
using nlohmann::ordered_json;

const char* StateName(TournamentsState state) {
    switch (state) {
    case TournamentsState::RUNNING:
        return "RUNNING";
    case TournamentsState::FINISHED:
        return "FINISHED";
    case TournamentsState::WAITING:
        return "WAITING";
    case TournamentsState::NONE:
        break;
    }
    // Reached by NONE and by a value outside the enum. With no default case, a compiler can warn
    // when a state is added and not handled.
    return "NONE";
}

ordered_json RequestedRecord(const json& request) {
    using namespace Engine::Driver;
    if (request.contains("record")) {
        if (!request["record"].is_object()) throw BadArgument("\"record\" must be an object");
        return ordered_json::parse(request["record"].dump());
    }
    LocalTournamentService::Group group;
    group.status = ChoiceArgument(request, "status", {"running", "finished", "waiting"}, "running");
    group.league = ChoiceArgument(request, "league", {"beginners", "bronze", "silver", "gold"}, "silver");
    group.players = IntArgument(request, "players", group.players, 1, 50);
    // The default place shrinks with the group so that it stays within the limits: with 3 players
    // it is 3, not 5.
    group.place = IntArgument(request, "place", std::min(group.place, group.players), 1, group.players);
    group.timeLeftSeconds = NumberArgument(request, "timeLeft", group.timeLeftSeconds, 0, 30 * 86400.0);
    return LocalTournamentService::MakeRecord(group);
}

} // namespace

LocalTournamentService& UseLocalTournament(const ordered_json& record) {
    using Engine::PlayerPrefs;
    using Kestrim::Pazzim::Constants;
    TournamentsManager* manager = TournamentsManager::instance();
    if (!manager)
        manager = Engine::GameObject::Create("TournamentsManager")->AddComponent<TournamentsManager>();
    auto service = std::make_shared<LocalTournamentService>(record);
    manager->SetService(service);
    PlayerPrefs::SetInt(Constants::TournamentsEnabled, 1);
    PlayerPrefs::SetInt(Constants::TournamentsMinLevel, 0);
    // The player's id at this service (a sign-in would give the same).
    PlayerPrefs::SetString(TournamentsManager::TournamentsUIDKey, LocalTournamentService::LocalPlayerUid);
    PlayerPrefs::Save();
    // Comes last, once the service, the switches and the player's id are set.
    manager->GetTournament(nullptr);
    // The local shared_ptr ends here, so the reference is good only as long as the manager holds
    // the service.
    return *service;
}

void RegisterTournamentCommands() {
    Engine::Driver::RegisterCommand("tournament_local", [](const json& request) {
        // Built before the inner function exists, so a bad argument throws while the game's
        // tournament and preferences are still untouched. The record is then captured by value.
        const ordered_json record = RequestedRecord(request);
        return [record](const json&, int) {
            UseLocalTournament(record);
            const TournamentsManager* manager = TournamentsManager::instance();
            return Outcome::Done({{"state", StateName(manager->GetCurrentState())},
                                  {"position", manager->GetPosition()},
                                  {"players", manager->GetPlayers(false).size()},
                                  {"timeLeft", manager->GetTimeString()}});
        };
    });
}

} // namespace Tamrook::Tournaments
