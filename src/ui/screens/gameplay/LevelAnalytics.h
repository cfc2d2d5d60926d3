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

    // After a win.
    // "source" sent while nothing stores one: "catalog" for a pack puzzle, else "previous_puzzle".
    static std::string FinishSource();
    // "level_finish": the set of "level_fail" and the moves made.
    static Parameters LevelFinish(const Puzzle& puzzle, const std::string& preset, bool lives, int moves);
    // "corvel_level_finish": the leave record's set with "reward" = `reward` and "result" = "win".
    static Parameters CorvelFinish(const Puzzle& puzzle, const std::string& preset, int moves, int reward);
    // The picture, the difficulty as text and where the puzzle sits: "level" as text for a main-line
    // or bonus puzzle ("0" for a bonus puzzle), "pack_id" and "level" 0 for a pack puzzle ("coin_double").
    static Parameters Finished(const Puzzle& puzzle);
    // "show_interface" of the win popup: the event's date and position for an event puzzle, else Finished.
    static Parameters WinInterface(const Puzzle& puzzle);
    // "result_window": the common set with the reward, hints, seconds played and "is_multiply".
    static Parameters ResultWindow(const Puzzle& puzzle, const std::string& preset, int reward,
                                   bool multiply);
    // "show_bonus", "cancel_bonus" and "unlock_bonus": the offered puzzle and the main level.
    static Parameters BonusOffer(const Puzzle& bonus, bool lives);

private:
    static Parameters Played(const Puzzle& puzzle, const std::string& preset, const std::string& source,
                             int reward);
};

} // namespace Kestrim::Pazzim::UI::Screens
