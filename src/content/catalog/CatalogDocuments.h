#pragma once
// The four catalog documents as read from JSON: the main line and the catalog of packs
// (JSONPuzzlePacks), the bonus list (JSONBonusList) and the timed events (JSONEvents). Fields are
// read by their snake_case names; a missing field takes its default, an unknown one is ignored,
// and a field of the wrong type makes the whole document unreadable (Utils::DocumentError).
#include "engine/core/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Data {

struct JSONPuzzle {
    int id = 0;
    std::string uid; // carried, not read: a puzzle's identity string is built from its pack and id
    std::vector<std::string> difficulties; // layout name per difficulty (0 easy, 1 normal, 2 hard)
    std::string preset;                    // the one layout of an event puzzle
    bool for_lives = false;
    std::vector<int> bonus_index; // bonus list: 1-based main-line levels after which it is offered
};

struct JSONPuzzlesPack {
    int id = 0; // 0 is the main line
    std::string name;
    bool ads = false;  // unlocked by watching adverts
    bool paid = false; // must be unlocked
    int price = 0;     // coins, or adverts to watch; 0 or less: the default
    std::vector<JSONPuzzle> puzzles;
};

struct JSONPuzzlePacks {
    std::string content_build; // only the main-line document's value is used
    std::vector<JSONPuzzlesPack> puzzle_packs;
};

struct JSONBonusList {
    std::vector<JSONPuzzle> puzzles;
};

struct JSONEvent {
    static constexpr int DefaultDuration = 2; // days, when the key is missing

    std::string date; // start, local time, in an invariant-culture date form
    int duration = DefaultDuration;
    std::string title; // title + "_claimed" keys the claimed reward
    std::string image; // picture path below the content server's base address, no extension
    int reward = 0;
    std::vector<JSONPuzzle> puzzles;

    std::optional<Engine::DateTime> Start() const; // none when `date` does not parse
    // Running at `now`: from the start through the start plus `duration` days, both inclusive.
    bool IsRunning(const Engine::DateTime& now) const;
};

struct JSONEvents {
    std::vector<JSONEvent> events;
};

// Readers of the whole documents; `source` names the document in errors.
JSONPuzzlePacks ParsePuzzlePacks(const std::string& text, const std::string& source);
JSONBonusList ParseBonusList(const std::string& text, const std::string& source);
JSONEvents ParseEvents(const std::string& text, const std::string& source);

} // namespace Kestrim::Pazzim::Data
