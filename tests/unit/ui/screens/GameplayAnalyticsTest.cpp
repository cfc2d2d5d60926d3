// The level's analytics: each kind of puzzle (main line, bonus, pack, event) names itself as the
// events expect, with texts and numbers where they belong; an event puzzle sends only its own
// start; the activation event goes once per installation.
#include "common/Constants.h"
#include "support/GameplayScreenFixture.h"
#include "ui/screens/gameplay/LevelAnalytics.h"

#include <gtest/gtest.h>

using namespace Kestrim::Pazzim;
using Engine::PlayerPrefs;
using UI::Screens::LevelAnalytics;
using Json = nlohmann::ordered_json;

namespace {

// Checks the payloads LevelAnalytics builds for each kind of puzzle, then plays the gameplay
// screen to see which events really go out. A Kind holds both the set-up of a case and its
// expected payloads; the parameterized test writes that set-up into the puzzle, PuzzlesManager and
// PlayerPrefs before it asks for a payload. The later tests go through navigation and read the
// recorded events instead.
struct Kind {
    const char* name;
    bool bonus;
    // -1 stands for no pack.
    int pack; // CurrentLevelsPack
    bool event;
    // The comparison tells text from numbers and also minds the order of the keys. In the pack
    // case level is "0" in showInterface but 0 in the other two.
    Json showInterface, levelStart, levelFail;
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

class LevelEvents : public GameplayScreenTest, public testing::WithParamInterface<Kind> {};

TEST_P(LevelEvents, NameThePuzzleAsEachEventExpects) {
    const Kind& k = GetParam();
    Models::PuzzleItemModel puzzle(7);
    puzzle.uid = "pp3p8";
    // The puzzle itself needs a real pack index, so -1 becomes 0 here, while the current pack
    // below keeps the -1.
    puzzle.pack = k.pack < 0 ? 0 : k.pack;
    puzzle.IsBonusPuzzle = k.bonus;
    // Stored levels and difficulties count from 0: main level 11 is expected as "12" and
    // difficulty 1 as "2".
    PuzzlesManager::SetCurrentMainLevel(11);
    PuzzlesManager::SetCurrentLevelsPack(k.pack);
    PuzzlesManager::SetCurrentLevelInPack(4);
    PuzzlesManager::SetCurrentDifficulty(1);
    if (k.event) {
        // The same uid as the puzzle's, which makes it the current event puzzle.
        PlayerPrefs::SetString(Constants::CurrentEventPuzzle, "pp3p8");
        PlayerPrefs::SetString(Constants::CurrentEvent, "2027-03-01");
    }
    EXPECT_EQ(LevelAnalytics::ShowInterface(puzzle), k.showInterface);
    EXPECT_EQ(LevelAnalytics::LevelStart(puzzle, "hex45"), k.levelStart);
    EXPECT_EQ(LevelAnalytics::LevelFail(puzzle, "hex45", true), k.levelFail);
    const Json corvel = LevelAnalytics::Corvel(puzzle, "hex45");
    // Inside a pack this is the level in the pack counted from 1, 4 + 1 = 5; otherwise it is the
    // stored main level, 11, without the added one.
    EXPECT_EQ(corvel["level_number"], k.pack >= 0 ? 5 : 11) << "a number";
    EXPECT_EQ(corvel["difficulty"], 2) << "a number";
    EXPECT_EQ(corvel["start_type"], "new");
    EXPECT_EQ(corvel["picture_count"], 1);
    EXPECT_EQ(corvel["source"], "previous_puzzle");
}

// The last argument names each case after its Kind, so the names must be unique and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LevelEvents,
    testing::Values(
        Kind{"main_line",
             false,
             -1,
             false,
             {{"interface", "gameplay"}, {"image_id", "pp3p8"}, {"difficulty", "2"}, {"level", "12"}},
             {{"image_id", "pp3p8"}, {"preset", "hex45"}, {"difficulty", "2"}, {"level", "12"}},
             {{"image_id", "pp3p8"},
              {"preset", "hex45"},
              {"difficulty", "2"},
              {"level", "12"},
              {"is_lives", "1"}}},
        Kind{"bonus",
             true,
             -1,
             false,
             {{"interface", "gameplay"}, {"image_id", "pp3p8"}, {"difficulty", "2"}, {"level", "0"}},
             {{"image_id", "pp3p8"}, {"preset", "hex45"}, {"difficulty", "2"}, {"level", "0"}},
             {{"image_id", "pp3p8"},
              {"preset", "hex45"},
              {"difficulty", "2"},
              {"level", "0"},
              {"is_lives", "1"}}},
        Kind{"pack",
             false,
             3,
             false,
             {{"interface", "gameplay"},
              {"image_id", "pp3p8"},
              {"difficulty", "2"},
              {"pack_id", 3},
              {"level", "0"}},
             {{"pack_id", 3}, {"image_id", "pp3p8"}, {"preset", "hex45"}, {"difficulty", "2"}, {"level", 0}},
             {{"pack_id", 3},
              {"image_id", "pp3p8"},
              {"preset", "hex45"},
              {"difficulty", "2"},
              {"level", 0},
              {"is_lives", "1"}}},
        Kind{"event",
             false,
             -1,
             true,
             {{"interface", "gameplay"}, {"image_id", "pp3p8"}, {"difficulty", "2"}, {"level", "12"}},
             {{"image_id", "pp3p8"}, {"preset", "hex45"}, {"difficulty", "2"}, {"level", "12"}},
             {{"image_id", "pp3p8"},
              {"preset", "hex45"},
              {"difficulty", "2"},
              {"level", "12"},
              {"is_lives", "1"}}}),
    [](const testing::TestParamInfo<Kind>& info) { return info.param.name; });

// (The puzzle choice plays the catalog's event puzzle at difficulty 0: PuzzleChoice.)
TEST_F(GameplayScreenTest, AnEventPuzzleSendsOnlyItsOwnStartAndShowsNoLevel) {
    ASSERT_TRUE(BuildGame());
    // Event puzzle and date are stored before Play, because the start event is sent as the level
    // begins.
    PlayerPrefs::SetString(Constants::CurrentEventPuzzle, "test_hex45");
    PlayerPrefs::SetString(Constants::CurrentEvent, "2027-03-01");
    Play({.layout = "hex45", .lives = true});
    // Gives the start events time to go out, so that the checks for absent events mean something.
    Wait(1.5f);
    EXPECT_FALSE(Ui().levelN->gameObject()->activeSelf()) << "no level label";
    EXPECT_EQ(Ui().levelN->text(), "Event puzzle");
    EXPECT_EQ(analytics.Last("event_puzzle_start")["date"], "2027-03-01");
    EXPECT_TRUE(analytics.Last("level_start").is_null()) << "no level analytics";
    EXPECT_TRUE(analytics.Last("corvel_level_start").is_null());
    EXPECT_FALSE(Ui().HeartsTutor->gameObject()->activeSelf()) << "no hearts set-up";
}

TEST_F(GameplayScreenTest, TheActivationIsSentOnceAtTheFifthMainLevel) {
    ASSERT_TRUE(BuildGame());
    Prepare({});
    // Counted from 0, so 4 is the fifth main level.
    PuzzlesManager::SetCurrentMaxMainLevel(4);
    stage.navigation->Goto(UI::GameplayState(false), "test");
    ASSERT_TRUE(StepUntil([this] { return Screen() && Ready(); }));
    // Played again: through the loading screen to a fresh gameplay screen.
    stage.navigation->Goto(UI::MainScreensStates::LoadingScreenState, "test");
    // Waits until the loading screen is really there; otherwise the next wait could be met by the
    // old gameplay screen. From there the game goes on to gameplay without another Goto.
    ASSERT_TRUE(StepUntil(
        [this] { return stage.navigation->CurrentState == UI::MainScreensStates::LoadingScreenState; }));
    ASSERT_TRUE(StepUntil([this] { return Screen() && Ready(); }));
    // Counts all recorded events, since Last would not reveal a second activation.
    size_t sent = 0;
    for (const auto& e : analytics.events())
        sent += e.name == "user_activate";
    EXPECT_EQ(sent, 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("activate_event_sent"), 1);
}

} // namespace
