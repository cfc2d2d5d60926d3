#pragma once
// The parameters of the level's analytics events, built from the puzzle played, the layout in use
// and the player's position (difficulty, main level, pack and level in it) and the puzzle's stored
// counters. Texts and numbers are typed as the events expect them. The gameplay screen sends them;
// the completion flow builds its finish events from the same sets.
#include "services/analytics/AnalyticsUtil.h"

#include <string>

namespace Kestrim::Pazzim::Models {
class PuzzleItemModel;
}

namespace Kestrim::Pazzim::UI::Screens {

class LevelAnalytics {
public:
    using Parameters = Tamrook::Analytics::Parameters;
    using Puzzle = Models::PuzzleItemModel;

    // The puzzle's stored counters (uid + "_time", "_hints", "_completes", "_start_type", "_source").
    static std::string Key(const Puzzle& puzzle, const char* suffix);

    static bool IsPackPuzzle();  // CurrentLevelsPack is 0 or more
    static bool IsEventPuzzle(); // the stored CurrentEventPuzzle is not empty

    // "show_interface" of the gameplay screen.
    static Parameters ShowInterface(const Puzzle& puzzle);
    // "event_puzzle_start": the event's date and the puzzle's position in it.
    static Parameters EventPuzzle(const Puzzle& puzzle);
    // "level_start", main-line and bonus or pack form.
    static Parameters LevelStart(const Puzzle& puzzle, const std::string& preset);
    // "level_fail", main-line and bonus or pack form.
    static Parameters LevelFail(const Puzzle& puzzle, const std::string& preset, bool lives);
    // The common set of "corvel_level_start", "level_quit", "use_hint" and the finish events;
    // "source" is sent as `defaultSource` while nothing stores one.
    static Parameters Corvel(const Puzzle& puzzle, const std::string& preset,
                             const std::string& defaultSource = "previous_puzzle");
    // The "leave" record kept when the app is paused mid-game: the common set with the reward still
    // kept, the hints used, the seconds played, the moves and "result" = "leave".
    static Parameters LeaveRecord(const Puzzle& puzzle, const std::string& preset, int moves);
    // "use_hint": the common set and "hint_id" = "place_piece".
    static Parameters UseHint(const Puzzle& puzzle, const std::string& preset);
};

} // namespace Kestrim::Pazzim::UI::Screens
