// Journey: the next day. The real program headless under the driver, pictures and the remote
// configuration from the loopback content server, the clock standing at an evening and then at the
// next morning. On the first day a new player wins three levels, claims the daily quest they
// finished, and wins a fourth level; the program is killed while its picture popup is up, before
// the coins are taken. Started again the next morning: the gameplay screen comes first (the
// player left on it with main-line levels to go), the kept reward is paid once (and not again at
// the start after), and the quests are renewed with the countdown to the next midnight. Left on
// the packs screen, the game starts there.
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
namespace Stored = TestSupport::StoredState;

constexpr int kQuestReward = 60; // "complete three puzzles"
const std::string kQuestRow = "//AchievementsPopup/Panel/QuestsScroll/Content/key_quest_complete_puzzles_";

class NextDayJourney : public ::testing::Test {
protected:
    std::string Args(const std::string& clock) const {
        return "--accept-consent --ads-instant --ad-load-delay 0 --clock " + clock + " " + content.Args();
    }
    // The "puzzle_complete" credits reported for that level.
    int PaidFor(const std::string& uid) const {
        int count = 0;
        for (const json& e : TestSupport::RecordedEvents(user, "soft_currency")) {
            const json p = TestSupport::RecordedParameters(e);
            count += p.value("category", "") == "puzzle_complete" && p.value("item_id", "") == uid;
        }
        return count;
    }

    TestSupport::JourneyContent content;
    TempFolder user;
};

TEST_F(NextDayJourney, QuestsRenewTheStartScreenFollowsTheRulesAndTheKeptRewardIsPaidOnce) {
    constexpr int kDayOneCoins = 3 * Steps::kEasyReward + kQuestReward;
    {
        JourneyGame game(user.Path(), Args("2027-03-10T20:00:00"));
        ASSERT_TRUE(game.Gameplay("playing", 1500).value("started", false));
        for (int level = 1; level <= 3; ++level) {
            ASSERT_TRUE(Steps::WinAndTake(game)) << "level " << level;
            ASSERT_TRUE(Steps::NextLevel(game));
        }
        ASSERT_TRUE(Steps::OpenAchievements(game));
        game.Tap(kQuestRow + "1/ButtonClaim", 90);
        EXPECT_TRUE(game.Shown(kQuestRow + "4/ButtonClaimed"));
        EXPECT_EQ(game.Text(Steps::kCoinsLabel), std::to_string(kDayOneCoins));
        game.Tap("//AchievementsPopup/Panel/Close", 30);

        // The fourth win, and the program ends before its coins are taken.
        ASSERT_TRUE(game.Result("solve").value("won", false));
        ASSERT_TRUE(game.WaitFor(Steps::kPicturePopup, "active", 900));
        game.Kill();
    }
    const json killed = Stored::Prefs(user);
    EXPECT_EQ(killed["ints"].value("UserCoins", -1), kDayOneCoins);
    EXPECT_EQ(killed["ints"].value("LastReward", -1), Steps::kEasyReward) << "kept for the next start";
    EXPECT_TRUE(Stored::QuestClaimed(user, 1));

    {
        JourneyGame game(user.Path(), Args("2027-03-11T09:00:00"));
        ASSERT_TRUE(game.WaitFor("//GameplayScreenState", "active", 1500));
        EXPECT_EQ(game.Screen(), "GameplayScreenState") << "left on the gameplay screen, levels to go";
        const json playing = game.Gameplay("playing", 1500);
        EXPECT_EQ(playing.value("level", ""), "pp0p5") << "the fourth level's win was kept";
        EXPECT_EQ(game.Text(Steps::kCoinsLabel), std::to_string(kDayOneCoins + Steps::kEasyReward));
        EXPECT_EQ(PaidFor("pp0p4"), 1);

        ASSERT_TRUE(Steps::OpenAchievements(game));
        EXPECT_TRUE(game.Shown(kQuestRow + "1/ProgressLabel")) << "the quest is back in its place";
        EXPECT_EQ(game.Text(kQuestRow + "1/ProgressLabel"), "0/3");
        EXPECT_FALSE(game.Shown(kQuestRow + "1/ButtonClaim"));
        EXPECT_FALSE(game.Shown(kQuestRow + "1/ButtonClaimed"));
        EXPECT_EQ(game.Text("//AchievementsPopup/Panel/Renew/TimerLabel").substr(0, 4), "15h ")
            << "until the next midnight";
        game.Tap("//AchievementsPopup/Panel/Close", 30);

        // Back to the packs screen: that is where the next start begins.
        game.Back(0);
        ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 600));
        game.Step(30);
    }
    EXPECT_FALSE(Stored::QuestClaimed(user, 1));
    EXPECT_EQ(Stored::Record(user, "QuestsProgresses", 1).value("progress", -1), 0);

    {
        JourneyGame game(user.Path(), Args("2027-03-11T09:30:00"));
        ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 1500));
        EXPECT_EQ(game.Screen(), "LevelsPacksScreenState");
        EXPECT_EQ(game.Result("coins").value("coins", -1), kDayOneCoins + Steps::kEasyReward)
            << "paid once only";
    }
    EXPECT_EQ(PaidFor("pp0p4"), 1);
    EXPECT_EQ(Stored::Prefs(user)["ints"].value("LastReward", -1), 0);
    EXPECT_EQ(Stored::Problems(user), std::vector<std::string>{});
}

} // namespace
