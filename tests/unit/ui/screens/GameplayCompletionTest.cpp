// What a win stores before any popup shows: the completion key of each kind of puzzle (main line,
// pack, bonus, event), the counters, the kept reward by difficulty, the player's position moved on
// and where the loading screen goes afterwards; and the stars a first completion adds.
#include "support/GameplayScreenFixture.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

#include <gtest/gtest.h>

using namespace Kestrim::Pazzim;
using Engine::PlayerPrefs;

namespace {

class GameplayCompletion : public GameplayScreenTest {};

struct Won {
    const char* name;
    int pack;          // CurrentLevelsPack
    bool bonus, event; // the kind of puzzle
    int difficulty, mainLevel, maxMainLevel;
    std::string key; // the completion key written
    int reward;      // kept in LastReward (0: none)
    int mainLevelAfter, maxMainLevelAfter, levelInPackAfter;
    bool nextLevel, returnFromNotLastLevel; // as the win leaves them (an event leaves after its popup)
    int puzzleComplete;
};

TEST_F(GameplayCompletion, AWinStoresItsKeyCountersRewardAndTheWayOn) {
    ASSERT_TRUE(BuildGame());
    const Won cases[] = {
        {"main", -1, false, false, 1, 3, 3, "7_1", 50, 4, 4, 0, true, false, 1},
        {"main_hard", -1, false, false, 2, 3, 3, "7_2", 70, 4, 4, 0, true, false, 1},
        {"older_main", -1, false, false, 0, 1, 3, "7_0", 40, 2, 3, 0, false, true, 1},
        {"pack", 2, false, false, 2, 3, 3, "2_7_2", 70, 3, 3, 1, false, true, 1},
        {"bonus", -1, true, false, 0, 3, 3, "bonus7_0", 40, 3, 3, 0, true, false, 1},
        {"event", -1, false, true, 0, 3, 3, "event_2027-01-30_7", 0, 3, 3, 0, true, false, 0},
    };
    for (const Won& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Play({});
        GameplayScreen* screen = Screen();
        ASSERT_TRUE(screen);
        Core::Models::BaseItemModel::SetID(*screen->CurrentLevel, 7);
        screen->CurrentLevel->IsBonusPuzzle = c.bonus;
        PuzzlesManager::SetCurrentLevelsPack(c.pack);
        PuzzlesManager::SetCurrentLevelInPack(0);
        PuzzlesManager::SetCurrentDifficulty(c.difficulty);
        PuzzlesManager::SetCurrentMainLevel(c.mainLevel);
        PuzzlesManager::SetCurrentMaxMainLevel(c.maxMainLevel);
        PlayerPrefs::SetString(Constants::CurrentEventPuzzle, c.event ? "7" : "");
        PlayerPrefs::SetString(Constants::CurrentEvent, c.event ? "2027-01-30" : "");
        UI::Screens::LoadingScreen::NextLevel = true;
        UI::Screens::PuzzlesPacksScreenFlags::ReturnFromNotLastLevel = false;

        screen->OnGameWin();

        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::LastReward), c.reward);
        EXPECT_EQ(screen->winReward, c.reward);
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::PuzzleComplete), c.puzzleComplete);
        EXPECT_EQ(PuzzlesManager::CurrentMainLevel(), c.mainLevelAfter);
        EXPECT_EQ(PuzzlesManager::CurrentMaxMainLevel(), c.maxMainLevelAfter);
        EXPECT_EQ(PuzzlesManager::CurrentLevelInPack(), c.levelInPackAfter);
        EXPECT_EQ(UI::Screens::LoadingScreen::NextLevel, c.nextLevel);
        EXPECT_EQ(UI::Screens::PuzzlesPacksScreenFlags::ReturnFromNotLastLevel, c.returnFromNotLastLevel);
        if (!c.event) {
            EXPECT_EQ(PlayerPrefs::GetInt("test_square34_completes"), 2) << "from the default 1";
            EXPECT_EQ(PlayerPrefs::GetString(Constants::LastUid), "test_square34");
        }
        EXPECT_TRUE(Gameplay::PieceTouchDetector::LOCK) << "input stays locked for the result popups";
        EXPECT_FALSE(screen->needSave);
        // The kept reward is on disk, not only in memory: a run ended now pays it at the next start.
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::LastReward), c.reward);
        stage.navigation->Goto(UI::MainScreensStates::LoadingScreenState, "test");
        Frames(2);
    }
}

TEST_F(GameplayCompletion, OnlyAFirstCompletionAtADifficultyAddsItsStars) {
    ASSERT_TRUE(BuildGame());
    auto* achievements = Core::Managers::AchievementsManager::instance();
    auto stars = [achievements] {
        for (const auto& a : achievements->GetAchievements())
            if (a->achievementType == Models::AchievementType::CollectNStars) return a->progress;
        return -1;
    };
    const int before = stars();
    ASSERT_GE(before, 0) << "the shipped achievements count stars";
    for (int round = 0; round < 2; ++round) {
        Play({});
        PuzzlesManager::SetCurrentDifficulty(1);
        Screen()->OnGameWin();
        EXPECT_EQ(stars(), before + 2) << "round " << round << ": difficulty 1 is worth 2 stars, once";
        stage.navigation->Goto(UI::MainScreensStates::LoadingScreenState, "test");
        Frames(2);
    }
}

} // namespace
