/*
 * Turns a tournament's JSON record into the typed model and gathers what is wrong with it on the
 * way. Each nested object gets its own RecordFields, whose problems are passed up to the enclosing
 * one with a prefix saying where they arose. Reading goes on after a problem, but a single one,
 * even in one user's entry, makes ReadTournament return no tournament.
 */
#include "player/tournaments/TournamentRecord.h"

#include "player/models/RecordFields.h"

namespace Tamrook::Tournaments {
namespace {
using Kestrim::Pazzim::Core::Models::RecordFields;
using nlohmann::ordered_json;
namespace Models = Kestrim::Pazzim::Models;

// A member that must be an object (or absent); a problem otherwise.
const ordered_json* Object(RecordFields& f, const char* name) {
    const ordered_json* member = f.Member(name);
    if (member && !member->is_object()) f.Problem(std::string("\"") + name + "\" is not an object");
    // Null covers both an absent member and one of the wrong type; the wrong type has already left
    // a problem, so callers can simply skip the part.
    return member && member->is_object() ? member : nullptr;
}

void ReadSettings(const ordered_json& json, Models::Settings& s, RecordFields& outer) {
    RecordFields f(json);
    s.group_size = f.Int("group_size");
    s.beginners_level = f.Int("beginners_level");
    s.levels_to_start = f.Int("levels_to_start");
    s.start_day = f.Int("start_day");
    s.end_day = f.Int("end_day");
    s.league_up = f.Int("league_up");
    s.league_down = f.Int("league_down");
    s.league_down_gold = f.Int("league_down_gold");
    if (const ordered_json* rewards = f.Member("rewards")) {
        if (!rewards->is_array()) f.Problem("\"rewards\" is not a list");
        // For anything but a list the loop runs over an empty array, leaving just the problem
        // noted above.
        for (const ordered_json& place : rewards->is_array() ? *rewards : ordered_json::array()) {
            // A null entry is dropped without keeping its place: [null, {"coins": 5}] gives one
            // reward, at index 0. An empty object does keep its place.
            if (place.is_null()) continue;
            if (!place.is_object()) {
                f.Problem("a reward is not a map of kinds to amounts");
                continue;
            }
            RecordFields kinds(place);
            nlohmann::ordered_map<std::string, int> reward;
            // Null amounts are left out: {"coins": 500, "hints": null} gives a reward of coins
            // alone.
            for (const auto& [kind, amount] : place.items())
                if (!amount.is_null()) reward[kind] = kinds.Int(kind.c_str());
            if (!kinds.problem().empty()) f.Problem("a reward: " + kinds.problem());
            s.rewards.push_back(std::move(reward));
        }
    }
    // A bad amount thus reaches the caller's text behind "settings: a reward: ".
    if (!f.problem().empty()) outer.Problem("settings: " + f.problem());
}

} // namespace

std::optional<Models::Tournament> ReadTournament(const ordered_json& data, std::string& error) {
    RecordFields f(data);
    Models::Tournament t;
    t.id = f.Text("id");
    t.league = f.Text("league");
    t.status = f.Text("status");
    t.time_left = f.Number("time_left");
    if (const ordered_json* settings = Object(f, "settings")) ReadSettings(*settings, t.settings, f);
    if (const ordered_json* users = Object(f, "users"))
        for (const auto& [uid, user] : users->items()) {
            // A null user is skipped without a problem and gets no entry in the result.
            if (user.is_null()) continue;
            RecordFields u(user);
            Models::Player player;
            player.name = u.Text("name");
            player.level = u.Int("level");
            player.completed = u.Bool("completed");
            player.score = u.Int("score");
            player.id = uid;
            if (!u.problem().empty()) f.Problem("user " + uid + ": " + u.problem());
            t.users[uid] = std::move(player);
        }
    // Written on success too, when it is empty, so the caller's string never keeps an older text.
    error = f.problem();
    if (!error.empty()) return std::nullopt;
    return t;
}

} // namespace Tamrook::Tournaments
