// Journey: a new player's first session. The real program headless under the driver, pictures and
// the remote configuration from the loopback content server, the player acting only through taps
// (the solver's drags stand for theirs): the consent view, the first level with the tutorial hand,
// the win and its coins taken, four more main-line levels (a bonus offer skipped on the way), the
// banner of the first grade of "complete puzzles", and the grade and the daily quest claimed in the
// achievements popup. Every coin on the counter is accounted for by what was earned, the stored
// preferences and progress documents say the same, and every stored file reads back. Killed at
// seeded moments and started again, the player keeps every completed level, and the coins are
// exactly what the stored progress earned: nothing lost, nothing paid twice.
#include "support/CrashRuns.h"
#include "support/JourneyContent.h"
#include "support/JourneyGame.h"
#include "support/JourneySteps.h"
#include "support/RecordedEvents.h"
#include "support/StoredState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {
using nlohmann::json;
using TestSupport::JourneyGame;
using TestSupport::TempFolder;
namespace Steps = TestSupport::JourneySteps;

constexpr int kLevels = 5;       // the first grade of "complete puzzles" needs five
constexpr int kBonusLevel = 5;   // the first bonus puzzle is offered after it
constexpr int kGradeReward = 50; // its reward
constexpr int kQuestReward = 60; // the daily quest "complete three puzzles"
const std::string kGradeRow = "//key_achievement_complete_puzzles_1";
const std::string kQuestRow = "//key_quest_complete_puzzles_1";
constexpr const char* kArgs = "--ads-instant --ad-load-delay 0 --clock 2027-03-10T10:00:00 ";

// The queued banners once the first of them has slid in (up to ten seconds of play).
json ShownBanners(JourneyGame& game) {
    json banners = json::array();
    for (int tries = 0; tries < 20 && game.running(); ++tries) {
        banners = game.Result("banners").value("banners", json::array());
        if (!banners.empty() && banners[0].value("state", "") == "shown") break;
        game.Step(30);
    }
    return banners;
}

// The session, from the consent view to the claimed grade and quest; `wins` counts the levels whose
// coins the player saw land.
void FirstSession(JourneyGame& game, int& wins) {
    ASSERT_TRUE(game.WaitFor("//ConsentView", "active", 600)) << "a fresh folder asks first";
    game.Tap("//ConsentView/Panel/AcceptButton", 0);

    ASSERT_TRUE(game.WaitFor("//GameplayScreenState/Pointer", "active", 1500));
    const json first = game.Gameplay();
    EXPECT_EQ(first.value("level", ""), "pp0p1");
    EXPECT_TRUE(first.value("tutor", false)) << "the first level teaches itself";
    EXPECT_TRUE(first.value("pointer", false)) << "the hand shows the first trade";
    EXPECT_EQ(game.Text(Steps::kCoinsLabel), "0");

    for (int level = 1; level <= kLevels; ++level) {
        ASSERT_TRUE(Steps::WinAndTake(game, level == kBonusLevel)) << "level " << level;
        wins = level;
        EXPECT_EQ(game.Text(Steps::kCoinsLabel), std::to_string(level * Steps::kEasyReward))
            << "the counter after level " << level;
        ASSERT_TRUE(Steps::NextLevel(game)) << "after level " << level;
        EXPECT_EQ(game.Gameplay().value("level", ""), "pp0p" + std::to_string(level + 1));
        EXPECT_FALSE(game.Gameplay().value("tutor", true));
    }

    // The fifth win reached the first grade: its banner comes once the win is over.
    const json banners = ShownBanners(game);
    ASSERT_EQ(banners.size(), 1u) << banners.dump();
    EXPECT_EQ(banners[0].value("state", ""), "shown");
    EXPECT_EQ(banners[0].value("title", ""), "Achievement unlocked!");
    EXPECT_EQ(banners[0].value("description", ""), "Puzzle Master");
    EXPECT_EQ(game.Text("//TopPanelPhone/Right/AchievementsButton/AchievementsBadge/Count"), "2")
        << "the grade and the quest wait to be claimed";

    ASSERT_TRUE(Steps::OpenAchievements(game));
    game.Tap(kGradeRow + "/InProgress/CollectButton", 90);
    const int afterGrade = kLevels * Steps::kEasyReward + kGradeReward;
    EXPECT_EQ(game.Text(Steps::kCoinsLabel), std::to_string(afterGrade));
    game.Tap(kQuestRow + "/ButtonClaim", 90);
    EXPECT_EQ(game.Text(Steps::kCoinsLabel), std::to_string(afterGrade + kQuestReward));
    EXPECT_TRUE(game.Shown("//key_quest_complete_puzzles_4/ButtonClaimed")) << "claimed, last in the list";
    EXPECT_EQ(game.Text("//TopPanelPhone/Right/AchievementsButton/AchievementsBadge/Count"), "0");
}

TEST(FirstSessionJourney, ConsentTutorialFiveWinsAndTheClaimedGradeAddUpToTheCoinsShown) {
    TestSupport::JourneyContent content;
    TempFolder user;
    {
        JourneyGame game(user.Path(), std::string(kArgs) + content.Args());
        int wins = 0;
        FirstSession(game, wins);
    }

    // What was earned, as the analytics tell it: each finished level's reward, and every other
    // credit reported as "soft_currency". Exactly that is stored, and nothing is left pending.
    int earned =
        Steps::kEasyReward * static_cast<int>(TestSupport::RecordedEvents(user, "level_finish").size());
    for (const json& e : TestSupport::RecordedEvents(user, "soft_currency"))
        earned += std::stoi(TestSupport::RecordedParameters(e).value("value", "0"));
    const json prefs = TestSupport::StoredState::Prefs(user);
    const int coins = prefs["ints"].value("UserCoins", -1);
    EXPECT_EQ(coins, kLevels * Steps::kEasyReward + kGradeReward + kQuestReward);
    EXPECT_EQ(coins, earned);
    EXPECT_EQ(prefs["ints"].value("LastReward", -1), 0);
    EXPECT_EQ(prefs["ints"].value("CurrentMaxMainLevel", -1), kLevels);
    for (int level = 1; level <= kLevels; ++level)
        EXPECT_EQ(prefs["ints"].value(std::to_string(level) + "_0", 0), 1)
            << "level " << level << " completed";
    EXPECT_EQ(TestSupport::StoredState::AchievementGrade(user, 1), 1);
    EXPECT_TRUE(TestSupport::StoredState::QuestClaimed(user, 1));
    EXPECT_EQ(TestSupport::StoredState::Problems(user), std::vector<std::string>{});
}

// ---- Killed anywhere ----

constexpr int kSessionRequests = 80; // about what the whole session sends
constexpr int kKillRuns = 8;

class FirstSessionKilled : public ::testing::TestWithParam<int> {};

TEST_P(FirstSessionKilled, StartsAgainWithEveryWinAndExactlyTheCoinsItsProgressEarned) {
    namespace Stored = TestSupport::StoredState;
    const auto kill =
        TestSupport::CrashRuns::Draw(TestSupport::CrashRuns::Seed(GetParam()), kSessionRequests);
    SCOPED_TRACE(TestSupport::CrashRuns::Describe(kill));
    TestSupport::JourneyContent content;
    TempFolder user;
    int wins = 0; // the wins whose coins the player saw land before the kill
    {
        JourneyGame game(user.Path(), std::string(kArgs) + content.Args());
        TestSupport::CrashRuns::RunKilled(game, kill, [&wins](JourneyGame& g) { FirstSession(g, wins); });
    }
    EXPECT_EQ(Stored::Problems(user, false), std::vector<std::string>{}) << "as the kill left them";

    {
        JourneyGame game(user.Path(), std::string(kArgs) + "--accept-consent " + content.Args());
        const json playing = game.Gameplay("playing", 1500);
        EXPECT_TRUE(playing.value("started", false)) << "the next level is up";
    }
    const json ints = Stored::Prefs(user)["ints"];
    int completed = 0;
    while (ints.value(std::to_string(completed + 1) + "_0", 0) == 1)
        ++completed;
    EXPECT_GE(completed, wins) << "no win is lost";
    EXPECT_EQ(ints.value("CurrentMaxMainLevel", 0), completed);
    const int claims = (Stored::AchievementGrade(user, 1) >= 1 ? kGradeReward : 0) +
                       (Stored::QuestClaimed(user, 1) ? kQuestReward : 0);
    EXPECT_EQ(ints.value("UserCoins", 0), completed * Steps::kEasyReward + claims);
    EXPECT_EQ(ints.value("LastReward", 0), 0) << "paid at the start";
    EXPECT_EQ(Stored::Problems(user), std::vector<std::string>{});
    const json grade = Stored::Record(user, "AchievementsProgresses", 1);
    const int counted = (grade.value("grade", 0) >= 1 ? kLevels : 0) + grade.value("progress", 0);
    // Every completed level counts once towards the achievement: never twice, and only a kill between
    // a win's completion and its count can leave that one win uncounted.
    EXPECT_LE(counted, completed);
    EXPECT_GE(counted, completed - 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FirstSessionKilled, ::testing::Range(0, kKillRuns));

// ---- A win killed between its writes ----

// The first level won with the program killing itself at each step of the writes that follow the
// last trade (the completion, its kept reward and the player's position, then the achievements'
// and quests' progress): the next start finds the win stored with its coins and position, or not
// at all, and it is counted towards the achievement at most once.
class FirstWinKilled : public ::testing::TestWithParam<int> {};

TEST_P(FirstWinKilled, KeepsTheWinWithItsCoinsAndCountsItAtMostOnce) {
    namespace Stored = TestSupport::StoredState;
    TestSupport::JourneyContent content;
    TempFolder user;
    const std::string args = std::string(kArgs) + "--accept-consent " + content.Args();
    {
        JourneyGame game(user.Path(), args);
        game.KillAt(2, 0, GetParam()); // armed right before the solving drags
        ASSERT_TRUE(game.Gameplay("playing", 1500).value("started", false));
        game.Result("solve");
        game.Step(600);
        EXPECT_FALSE(game.running()) << "killed by the win's writes";
    }
    {
        JourneyGame game(user.Path(), args);
        EXPECT_NE(Steps::FirstScreen(game), "");
    }
    const json ints = Stored::Prefs(user)["ints"];
    const int completed = ints.value("1_0", 0);
    EXPECT_EQ(ints.value("UserCoins", 0), completed * Steps::kEasyReward);
    EXPECT_EQ(ints.value("CurrentMaxMainLevel", 0), completed);
    const int counted = Stored::Record(user, "AchievementsProgresses", 1).value("progress", 0);
    EXPECT_LE(counted, completed) << "never counted without its completion";
    EXPECT_EQ(Stored::Problems(user), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(WriteSteps, FirstWinKilled, ::testing::Values(1, 4, 5, 8, 9, 12, 16, 20, 24));

} // namespace
