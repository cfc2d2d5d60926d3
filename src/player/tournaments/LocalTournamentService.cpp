/*
 * Answers requests from one JSON record held in memory, running the callback before the request
 * returns. MakeRecord builds such a record from a few values; afterwards join, rename and debug
 * start change it in place, while a claim only sets `claimed_`. An empty callback is allowed, and
 * the change is still made. Nothing here counts "time_left" down or moves the status to
 * "finished", so a claim can succeed only on a record that was handed in as finished.
 */
#include "player/tournaments/LocalTournamentService.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace Tamrook::Tournaments {
namespace {
using nlohmann::ordered_json;

constexpr std::array<const char*, 24> kNames = {
    "Mila",  "Jonas", "Aiko",  "Pedro", "Lena",   "Omar", "Sofia", "Kenji", "Ines",  "Tariq", "Noor", "Hugo",
    "Freya", "Ravi",  "Elena", "Ivan",  "Chiara", "Yuki", "Marek", "Zara",  "Lucas", "Amara", "Olek", "Mei"};

ordered_json Reward(const char* kind, int amount) {
    return ordered_json{{kind, amount}};
}

bool IsPlayer(const ordered_json& record, const std::string& uid) {
    // The tests go from the outside in, because reading a missing key through operator[] on a
    // const json is undefined behaviour.
    return record.is_object() && record.contains("users") && record["users"].is_object() &&
           record["users"].contains(uid) && record["users"][uid].is_object();
}

} // namespace

ordered_json LocalTournamentService::MakeRecord(const Group& group) {
    const int players = std::max(1, group.players);
    const int place = std::clamp(group.place, 1, players);
    ordered_json users = ordered_json::object();
    // Each step down loses 5 or 8 points, so no two scores tie. With 15 players, place 1 gets 40 +
    // 84 + 1 = 125, place 2 gets 120, place 3 gets 112 and place 5 gets 102.
    for (int p = 1, other = 0; p <= players; ++p) {
        // Scores fall by place; the player sits at `place`. Listed out of order, as a service
        // keeps its map, so that the standings are really sorted by the game.
        const int score = 40 + 6 * (players - p) + (p % 3);
        const bool own = p == place;
        const std::string uid = own ? LocalPlayerUid : "player-" + std::to_string(p);
        // `other` moves on only for the made-up players, so the player's place uses up no name;
        // the names repeat after 24.
        const std::string name =
            own ? group.playerName : kNames[static_cast<size_t>(other++) % kNames.size()];
        users[uid] = {{"name", name}, {"level", 2 + p % 7}, {"completed", p % 2 == 0}, {"score", score}};
    }
    // The map order: every second entry from the end first, then the rest.
    ordered_json shuffled = ordered_json::object();
    // ordered_json keeps insertion order, so filling a new object sets the order: five entries,
    // indexed from 0, come out as 4, 2, 0, 3, 1.
    std::vector<std::string> keys;
    for (const auto& [uid, user] : users.items())
        keys.push_back(uid);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = static_cast<int>(keys.size()) - 1 - pass; i >= 0; i -= 2)
            shuffled[keys[static_cast<size_t>(i)]] = users[keys[static_cast<size_t>(i)]];
    // The record holds the time in milliseconds: 190800 seconds become 190800000.
    return {{"id", "local-" + group.league},
            {"league", group.league},
            {"status", group.status},
            {"time_left", group.timeLeftSeconds * 1000},
            {"settings",
             {{"group_size", players},
              {"league_up", 3},
              {"league_down", 8},
              {"league_down_gold", 10},
              {"rewards",
               {Reward("coins", 500), Reward("hints", 3), Reward("coins", 200), Reward("coins", 100),
                Reward("coins", 50)}}}},
            {"users", shuffled}};
}

void LocalTournamentService::SignIn(SignInCallback done) {
    if (done) done(true, LocalPlayerUid);
}

void LocalTournamentService::GetTournament(const std::string&, ServiceCallback done) {
    if (done) done(true, record_);
}

void LocalTournamentService::JoinTournament(const std::string&, ServiceCallback done) {
    // A running or finished tournament is left as it is, and the join still reports success.
    if (record_.is_object() && record_.value("status", "") == "waiting") record_["status"] = "running";
    if (done) done(true, ordered_json::object());
}

void LocalTournamentService::ClaimRewards(const std::string&, ServiceCallback done) {
    const bool finished = record_.is_object() && record_.value("status", "") == "finished";
    const char* failure = !finished ? NotFinishedText : claimed_ ? AlreadyClaimedText : nullptr;
    // Recorded before the callback is looked at, so a claim without a listener counts too, and the
    // next one gets AlreadyClaimedText.
    if (!failure) claimed_ = true;
    if (!done) return;
    if (failure)
        done(false, failure);
    else
        done(true, ordered_json::object());
}

void LocalTournamentService::ChangeName(const std::string& uid, const std::string& name,
                                        ServiceCallback done) {
    if (name.empty()) {
        if (done) done(false, "error: the name is empty");
        return;
    }
    // Without this test, operator[] would add an entry for an unknown uid. Such a rename changes
    // nothing and still reports success.
    if (IsPlayer(record_, uid)) record_["users"][uid]["name"] = name;
    if (done) done(true, ordered_json::object());
}

void LocalTournamentService::StartTournamentDebug(const std::string&, float duration, ServiceCallback done) {
    if (record_.is_object()) {
        record_["status"] = "running";
        record_["time_left"] = static_cast<double>(duration) * 1000;
        claimed_ = false;
    }
    if (done) done(true, ordered_json::object());
}

} // namespace Tamrook::Tournaments
