// Journey: the running event. The real program headless under the driver, pictures and the remote
// configuration from the loopback content server, the clock standing inside the bundled event of
// 2027. The player opens the event from the home screen's carousel and plays its nine puzzles, each
// from the event popup and each won through the completion flow, which brings the player back to
// the event popup with one more piece of its picture showing. The reward is claimed once: a second
// tap pays nothing, and neither does the claim after a restart, nor one cut short by a kill.
#include "support/JourneyContent.h"
#include "support/JourneyGame.h"
#include "support/RecordedEvents.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using nlohmann::json;
using TestSupport::JourneyGame;
using TestSupport::TempFolder;

// The bundled "Year of Stars": from 2027-01-01 for a year, nine puzzles 1401 to 1409, 600 coins.
const std::string kDate = "2027-01-01T00:00:00";
const std::string kTitle = "Year of Stars";
constexpr int kFirstPuzzle = 1401;
constexpr int kReward = 600;
const std::string kPopup = "//EventPopup/Panel/";
const std::string kPiece = kPopup + "Picture/Pieces/Piece";

std::string SolvedKey(int puzzle) {
    return "event_" + kDate + "_" + std::to_string(puzzle);
}

class EventJourney : public ::testing::Test {
protected:
    void SetUp() override {
        // A player four levels in who last left the game on the home screen, rating prompt done.
        TempFolder::Write(user.File("prefs.json"), R"({"ints": {"exit_from_main_screen": 1,
            "CounterRate": 3, "CurrentMaxMainLevel": 3, "CurrentMainLevel": 3}})");
    }
    std::string Args() const {
        return "--accept-consent --ads-instant --ad-load-delay 0 --clock 2027-03-10T12:00:00 " +
               content.Args();
    }
    // From the home screen: the catalog tab, the carousel's event banner, the event popup.
    static void OpenTheEvent(JourneyGame& game) {
        ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 900));
        game.Step(30);
        game.Tap("//LevelsPacksScreenState/TabBar/Tabs/CatalogTab");
        ASSERT_TRUE(game.WaitFor("//Carousel/Pages/EventBanner/Card", "active", 120));
        game.Step(30);
        game.Tap("//Carousel/Pages/EventBanner/Card", 0);
        ASSERT_TRUE(game.WaitFor(kPopup + "ClaimButton", "active", 120));
        game.Step(30);
    }
    int Coins(JourneyGame& game) { return game.Result("coins").value("coins", -1); }

    TestSupport::JourneyContent content{json{{"LevelRewards", "45;55;75"}}};
    TempFolder user;
};

TEST_F(EventJourney, NinePuzzlesPlayedFromTheCarouselAndTheRewardClaimedOnce) {
    {
        JourneyGame game(user.Path(), Args());
        OpenTheEvent(game);
        EXPECT_EQ(game.Text(kPopup + "Title"), kTitle);
        EXPECT_EQ(game.Text(kPopup + "Progress/Label"), "0/9");
        EXPECT_TRUE(game.Shown(kPopup + "Picture/Informer")) << "the hint before the first piece is tapped";

        // An early claim pays nothing.
        game.Tap(kPopup + "ClaimButton", 90);
        EXPECT_EQ(Coins(game), 0);

        for (int i = 1; i <= 9; ++i) {
            SCOPED_TRACE("event puzzle " + std::to_string(i));
            const int id = kFirstPuzzle + i - 1;
            game.Tap(kPiece + std::to_string(i), 10);
            ASSERT_TRUE(game.WaitFor("//PlayEventPopup/Panel/PlayButton", "active", 120));
            game.Step(20);
            game.Tap("//PlayEventPopup/Panel/PlayButton", 0);
            const json play = game.Gameplay("playing", 1500);
            ASSERT_EQ(play.value("level", ""), SolvedKey(id));
            EXPECT_FALSE(game.Shown("//GameplayScreenState/MainUI/LevelLabel")) << "no level number";
            const json won = game.Result("solve");
            ASSERT_TRUE(won.value("won", false)) << won.dump();
            EXPECT_TRUE(game.WaitFor("//WinPopup", "active", 300));
            // The win popup closes itself; the player is back on the event popup, a piece further.
            ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 900));
            ASSERT_TRUE(game.WaitFor(kPopup + "ClaimButton", "active", 300));
            game.Step(30);
            EXPECT_EQ(game.Text(kPopup + "Progress/Label"), std::to_string(i) + "/9");
            EXPECT_FALSE(game.Shown(kPiece + std::to_string(i))) << "the picture shows through";
            EXPECT_FALSE(game.Shown(kPopup + "Picture/Informer"));
            EXPECT_EQ(game.Prefs()["ints"].value(SolvedKey(id), 0), 1) << "the completion mark";
            EXPECT_EQ(Coins(game), 0) << "event puzzles pay nothing of their own";
        }

        // All nine: the claim pays the event's reward when the coins land, a second tap nothing.
        game.Tap(kPopup + "ClaimButton", 0);
        game.Tap(kPopup + "ClaimButton", 120);
        EXPECT_EQ(Coins(game), kReward);
        EXPECT_EQ(game.Text("//CoinsPlate/CoinsLabel"), std::to_string(kReward));
        EXPECT_EQ(game.Text(kPopup + "ClaimButton/Label"), "Completed");
        const json prefs = game.Prefs()["ints"];
        EXPECT_EQ(prefs.value(kTitle + "_claimed", 0), 1);
        EXPECT_EQ(prefs["UserCoins"], kReward);
        EXPECT_EQ(prefs.value("PuzzleComplete", 0), 0) << "event wins are not counted as puzzles";
        EXPECT_EQ(prefs["CurrentMaxMainLevel"], 3) << "nor do they move the main line";
    }
    EXPECT_EQ(TestSupport::RecordedEvents(user, "event_puzzle_finish").size(), 9u);
    ASSERT_EQ(TestSupport::RecordedEvents(user, "event_reward").size(), 1u);

    // After a restart the event is done and paid: claiming again pays nothing more.
    JourneyGame game(user.Path(), Args());
    OpenTheEvent(game);
    EXPECT_EQ(game.Text(kPopup + "Progress/Label"), "9/9");
    EXPECT_EQ(game.Text(kPopup + "ClaimButton/Label"), "Completed");
    game.Tap(kPopup + "ClaimButton", 120);
    EXPECT_EQ(Coins(game), kReward);
    const json prefs = game.Prefs()["ints"];
    for (int id = kFirstPuzzle; id < kFirstPuzzle + 9; ++id)
        EXPECT_EQ(prefs.value(SolvedKey(id), 0), 1) << id;
    EXPECT_EQ(prefs["UserCoins"], kReward);
    EXPECT_EQ(TestSupport::RecordedEvents(user, "event_reward").size(), 1u);

    // The event closed, the home screen's play button starts the main line where it stood.
    game.Tap(kPopup + "Close");
    EXPECT_TRUE(game.WaitFor("//EventPopup", "gone", 60));
    game.Tap("//LevelsPacksScreenState/TabBar/Tabs/MainTab", 30);
    game.Tap("//PlayPulse/PlayButton", 0);
    EXPECT_EQ(game.Gameplay("playing", 900).value("level", ""), "pp0p4");
}

// ---- Killed while the reward's coins fly ----

// The nine marks as the journey above saw the game write them, then the claim cut short by a kill
// at some frame of its coin flight (or after it): at the next start the reward is there exactly once,
// claimable again when it was not paid, and paid when it was.
struct ClaimKill {
    const char* name;
    int framesAfterTap;
    bool paid; // the coins had landed
};
void PrintTo(const ClaimKill& k, std::ostream* os) {
    *os << k.name;
}

class KilledDuringTheClaim : public EventJourney, public ::testing::WithParamInterface<ClaimKill> {};

TEST_P(KilledDuringTheClaim, PaysTheRewardExactlyOnceAfterARestart) {
    json prefs = {{"ints", {{"exit_from_main_screen", 1}, {"CounterRate", 3}, {"CurrentMaxMainLevel", 3}}}};
    for (int id = kFirstPuzzle; id < kFirstPuzzle + 9; ++id)
        prefs["ints"][SolvedKey(id)] = 1;
    TempFolder::Write(user.File("prefs.json"), prefs.dump());
    {
        JourneyGame game(user.Path(), Args());
        OpenTheEvent(game);
        EXPECT_EQ(game.Text(kPopup + "Progress/Label"), "9/9");
        game.Tap(kPopup + "ClaimButton", GetParam().framesAfterTap);
        game.Kill();
    }
    JourneyGame game(user.Path(), Args());
    OpenTheEvent(game);
    EXPECT_EQ(Coins(game), GetParam().paid ? kReward : 0);
    EXPECT_EQ(game.Text(kPopup + "ClaimButton/Label"), GetParam().paid ? "Completed" : "Claim");
    game.Tap(kPopup + "ClaimButton", 120);
    EXPECT_EQ(Coins(game), kReward) << "paid once, neither lost nor twice";
    EXPECT_EQ(game.Prefs()["ints"].value(kTitle + "_claimed", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledDuringTheClaim,
                         ::testing::Values(ClaimKill{"at_the_tap", 1, false},
                                           ClaimKill{"as_the_coins_leave", 20, false},
                                           ClaimKill{"as_the_last_coins_fly", 50, false},
                                           ClaimKill{"after_the_payout", 120, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
