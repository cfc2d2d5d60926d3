/*
 * Builds the parameter sets of the level's analytics events, reading the player's position from
 * PuzzlesManager and the stored counters from PlayerPrefs. The sets are layered: LevelSet is the
 * base of the start, fail and finish sets, while Corvel is extended by Played, which in turn feeds
 * the leave, win and result-window sets, so a key added to a lower layer shows up in all those
 * above it. Nothing is cached or written here. Position and counters are read at the moment of the
 * call, so a set has to be built before either moves on to another level.
 */
#include "ui/screens/gameplay/LevelAnalytics.h"

#include "common/Constants.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Kestrim::Pazzim::UI::Screens {
namespace {
using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using E = Tamrook::Analytics::AnalyticsEvent;

// Shifts the manager's value up by one, so 0 is sent as 1. Callers choose the type: most sets turn
// it into text, Corvel sends the number.
int Difficulty() {
    return PuzzlesManager::CurrentDifficulty() + 1;
}

// Turns the level index into the number sent as text: index 4 gives "5".
std::string MainLevelText() {
    return std::to_string(PuzzlesManager::CurrentMainLevel() + 1);
}

// "level" of a main-line or bonus puzzle: "0" for a bonus puzzle, the main level otherwise.
std::string LevelText(const Models::PuzzleItemModel& puzzle) {
    return puzzle.IsBonusPuzzle ? "0" : MainLevelText();
}

// The set of "level_start" and "level_fail": a pack puzzle is named by its pack and counts as level
// 0 (a number); a main-line or bonus puzzle has its level as text.
Tamrook::Analytics::Parameters LevelSet(const Models::PuzzleItemModel& puzzle, const std::string& preset,
                                        bool pack) {
    Tamrook::Analytics::Parameters p = Tamrook::Analytics::Parameters::object();
    // Outside a pack the key is absent, not sent empty.
    if (pack) p[E::ParameterPackId] = puzzle.pack;
    p[E::ParameterImageId] = puzzle.uid;
    p[E::ParameterPreset] = preset;
    p[E::ParameterDifficulty] = std::to_string(Difficulty());
    // The branches assign different types, a number and a text, so folding them into one
    // conditional expression would change what is sent.
    if (pack)
        p[E::ParameterLevel] = 0;
    else
        p[E::ParameterLevel] = LevelText(puzzle);
    return p;
}
} // namespace

// Joins uid and suffix with nothing between, so uid "cat" and "_time" give "cat_time". The
// suffixes must match the ones the counters were stored under, otherwise the reads below fall back
// to their defaults.
std::string LevelAnalytics::Key(const Puzzle& puzzle, const char* suffix) {
    return puzzle.uid + suffix;
}

bool LevelAnalytics::IsPackPuzzle() {
    return PuzzlesManager::CurrentLevelsPack() >= 0;
}

bool LevelAnalytics::IsEventPuzzle() {
    return !PlayerPrefs::GetString(Constants::CurrentEventPuzzle).empty();
}

LevelAnalytics::Parameters LevelAnalytics::ShowInterface(const Puzzle& puzzle) {
    Parameters p = Parameters::object();
    p[E::ParameterInterface] = "gameplay";
    p[E::ParameterImageId] = puzzle.uid;
    p[E::ParameterDifficulty] = std::to_string(Difficulty());
    // The event test comes first: an event puzzle is sent with the main level and without a pack
    // id, even while a pack is current.
    if (IsEventPuzzle()) {
        p[E::ParameterLevel] = MainLevelText();
    } else if (IsPackPuzzle()) {
        p[E::ParameterPackId] = puzzle.pack;
        // The level is the text "0" here, where LevelSet sends the number 0 for a pack puzzle.
        p[E::ParameterLevel] = "0";
    } else {
        p[E::ParameterLevel] = LevelText(puzzle);
    }
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::EventPuzzle(const Puzzle& puzzle) {
    Parameters p = Parameters::object();
    // The date comes from the stored current event, not from the puzzle, so that entry must still
    // be the event the puzzle belongs to.
    p[E::ParameterDate] = PlayerPrefs::GetString(Constants::CurrentEvent);
    // The position counts from one: a puzzle with ID 0 is sent as "1".
    p[E::ParameterPosition] = std::to_string(puzzle.ID() + 1);
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::LevelStart(const Puzzle& puzzle, const std::string& preset) {
    return LevelSet(puzzle, preset, IsPackPuzzle());
}

LevelAnalytics::Parameters LevelAnalytics::LevelFail(const Puzzle& puzzle, const std::string& preset,
                                                     bool lives) {
    Parameters p = LevelSet(puzzle, preset, PuzzlesManager::CurrentLevelsPack() > 0);
    // Flags go out as the text "1" or "0", not as a boolean. LevelFinish starts from this set, so
    // it carries the flag too.
    p[E::ParameterIsLives] = lives ? "1" : "0";
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::Corvel(const Puzzle& puzzle, const std::string& preset,
                                                  const std::string& defaultSource) {
    Parameters p = Parameters::object();
    p[E::ParameterLevelNumber] =
        IsPackPuzzle() ? PuzzlesManager::CurrentLevelInPack() + 1 : PuzzlesManager::CurrentMainLevel();
    p[E::ParameterLevelName] = puzzle.uid;
    // The difficulty stays a number in this set, unlike the text form in LevelSet.
    p[E::ParameterDifficulty] = Difficulty();
    // The fallbacks describe a puzzle with nothing stored: a "new" start, a picture count of 1 and
    // the source given by the caller. A stored source wins over `defaultSource`.
    p[E::ParameterStartType] = PlayerPrefs::GetString(Key(puzzle, "_start_type"), "new");
    p[E::ParameterPictureCount] = PlayerPrefs::GetInt(Key(puzzle, "_completes"), 1);
    p[E::ParameterSource] = PlayerPrefs::GetString(Key(puzzle, "_source"), defaultSource);
    // Sent whether or not a pack is current, unlike in LevelSet.
    p[E::ParameterPackId] = puzzle.pack;
    p[E::ParameterPreset] = preset;
    return p;
}

// The common set with the reward, the hints used and the seconds played.
LevelAnalytics::Parameters LevelAnalytics::Played(const Puzzle& puzzle, const std::string& preset,
                                                  const std::string& source, int reward) {
    Parameters p = Corvel(puzzle, preset, source);
    p[E::ParameterReward] = reward;
    // A puzzle with no stored hints or time is reported with 0 for both, so the keys are present
    // in every set built on this one.
    p[E::ParameterHints] = PlayerPrefs::GetInt(Key(puzzle, "_hints"), 0);
    p[E::ParameterTime] = PlayerPrefs::GetInt(Key(puzzle, "_time"), 0);
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::LeaveRecord(const Puzzle& puzzle, const std::string& preset,
                                                       int moves) {
    // The reward is taken from the stored LastReward because there is no win to supply one, and
    // the fallback source is "previous_puzzle" for pack puzzles as well, where the finish sets ask
    // FinishSource.
    Parameters p = Played(puzzle, preset, "previous_puzzle", PlayerPrefs::GetInt(Constants::LastReward, 0));
    p[E::ParameterResult] = "leave";
    p[E::ParameterMoves] = moves;
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::UseHint(const Puzzle& puzzle, const std::string& preset) {
    // Leaves the source to Corvel's default argument, "previous_puzzle", which counts only while
    // no source is stored.
    Parameters p = Corvel(puzzle, preset);
    p[E::ParameterHintId] = "place_piece";
    return p;
}

std::string LevelAnalytics::FinishSource() {
    return IsPackPuzzle() ? "catalog" : "previous_puzzle";
}

LevelAnalytics::Parameters LevelAnalytics::LevelFinish(const Puzzle& puzzle, const std::string& preset,
                                                       bool lives, int moves) {
    // Starts from the fail set, so any key added to LevelFail also reaches the finish event.
    Parameters p = LevelFail(puzzle, preset, lives);
    p[E::ParameterMoves] = moves;
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::CorvelFinish(const Puzzle& puzzle, const std::string& preset,
                                                        int moves, int reward) {
    // The reward is the caller's value here, not the stored LastReward that LeaveRecord reads.
    Parameters p = Played(puzzle, preset, FinishSource(), reward);
    p[E::ParameterResult] = "win";
    p[E::ParameterMoves] = moves;
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::Finished(const Puzzle& puzzle) {
    Parameters p = Parameters::object();
    p[E::ParameterImageId] = puzzle.uid;
    p[E::ParameterDifficulty] = std::to_string(Difficulty());
    if (PuzzlesManager::CurrentLevelsPack() > 0) {
        p[E::ParameterPackId] = puzzle.pack;
        p[E::ParameterLevel] = 0;
    } else {
        // Outside a pack the level is text: "0" for a bonus puzzle, "5" for a main-line puzzle at
        // index 4.
        p[E::ParameterLevel] = LevelText(puzzle);
    }
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::WinInterface(const Puzzle& puzzle) {
    // For an event puzzle only the date, the position and the interface are sent: the picture,
    // difficulty and level that Finished adds are left out.
    Parameters p = IsEventPuzzle() ? EventPuzzle(puzzle) : Finished(puzzle);
    p[E::ParameterInterface] = "level_finish";
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::ResultWindow(const Puzzle& puzzle, const std::string& preset,
                                                        int reward, bool multiply) {
    // Shares Played with CorvelFinish but carries neither "result" nor "moves", which that method
    // adds itself.
    Parameters p = Played(puzzle, preset, FinishSource(), reward);
    p[E::ParameterIsMultiply] = multiply ? "1" : "0";
    return p;
}

LevelAnalytics::Parameters LevelAnalytics::BonusOffer(const Puzzle& bonus, bool lives) {
    Parameters p = Parameters::object();
    p[E::ParameterIsLives] = lives ? "1" : "0";
    // The offer is identified by the puzzle's ID, where the other sets name the picture by its
    // uid.
    p[E::ParameterId] = bonus.ID();
    // This is the player's place on the main line, not the "0" that LevelText gives a bonus
    // puzzle.
    p[E::ParameterLevel] = std::to_string(PuzzlesManager::CurrentMainLevel());
    return p;
}

} // namespace Kestrim::Pazzim::UI::Screens
