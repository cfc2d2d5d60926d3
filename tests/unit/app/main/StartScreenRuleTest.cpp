// Which screen the game opens on.
#include "app/main/StartScreenRule.h"

#include <gtest/gtest.h>

namespace {
using Kestrim::Pazzim::ChooseStartScreen;
using Kestrim::Pazzim::StartScreen;
using Kestrim::Pazzim::StartScreenFacts;

// Runs ChooseStartScreen over a table of stored facts and compares the screen it picks. Each row
// fills StartScreenFacts by position, so reordering that struct's fields would change what the
// rows mean. The row's name becomes the test's name, so it must be unique and made of letters,
// digits and underscores.
struct Case {
    const char* name;
    StartScreenFacts facts;
    StartScreen expected;
};

class StartScreenCases : public ::testing::TestWithParam<Case> {};

TEST_P(StartScreenCases, FollowTheFlowSwitchThenTheMainLine) {
    // With the new flow, 59 of 60 opens gameplay and 60 opens packs. With the old flow, level 9
    // opens gameplay when the pack has 60 puzzles but packs when it has 9, and level 10 opens
    // packs anyway. A main pack of -1 opens packs even at level 0.
    EXPECT_EQ(ChooseStartScreen(GetParam().facts), GetParam().expected);
}

// maxMainLevel, levelCompleteNewFlow, exitFromMainScreen, currentLevelsPack, mainPackPuzzles
INSTANTIATE_TEST_SUITE_P(
    Table, StartScreenCases,
    ::testing::Values(Case{"first_run", {0, 1, 0, -1, 60}, StartScreen::Gameplay},
                      Case{"new_flow_left_on_packs", {3, 1, 1, -1, 60}, StartScreen::Packs},
                      Case{"new_flow_one_below_the_main_pack", {59, 1, 0, -1, 60}, StartScreen::Gameplay},
                      Case{"new_flow_at_the_main_pack_end", {60, 1, 0, -1, 60}, StartScreen::Packs},
                      Case{"new_flow_beyond_the_main_pack", {75, 1, 0, -1, 60}, StartScreen::Packs},
                      Case{"new_flow_ignores_a_pack_being_played", {3, 1, 0, 4, 60}, StartScreen::Gameplay},
                      Case{"old_flow_past_nine", {10, 0, 0, -1, 60}, StartScreen::Packs},
                      Case{"old_flow_nine_on_the_main_line", {9, 0, 0, -1, 60}, StartScreen::Gameplay},
                      Case{"old_flow_nine_at_the_main_pack_end", {9, 0, 0, -1, 9}, StartScreen::Packs},
                      Case{"old_flow_in_a_pack", {2, 0, 0, 1, 60}, StartScreen::Packs},
                      Case{
                          "old_flow_ignores_exit_from_main_screen", {2, 0, 1, -1, 60}, StartScreen::Gameplay},
                      Case{"no_main_pack", {0, 1, 0, -1, -1}, StartScreen::Packs}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
