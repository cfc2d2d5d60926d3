#pragma once
// The driver's switch for tournaments, for scripts and end-to-end tests (never on by default):
//   tournament_local {"status": "running"|"finished"|"waiting" ("running"),
//                     "league": "beginners"|"bronze"|"silver"|"gold" ("silver"),
//                     "players": 1-50 (15), "place": 1-players (5), "timeLeft": seconds (190800),
//                     "record": {...} (optional: a record as the service sends it, used as it is)}
//   plugs a LocalTournamentService holding that tournament into the tournaments manager (making
//   one when the scene has none), switches tournaments on (TournamentsEnabled 1, TournamentsMinLevel
//   0), fetches it as the game does and answers "state", "position", "players", "timeLeft" (the
//   manager's text).
#include <nlohmann/json.hpp>

namespace Tamrook::Tournaments {

class LocalTournamentService;

// The running game's tournaments manager (made when missing) with the local service holding
// `record`, tournaments switched on and the record fetched. Also used by the tour's stops.
LocalTournamentService& UseLocalTournament(const nlohmann::ordered_json& record);

void RegisterTournamentCommands();

} // namespace Tamrook::Tournaments
