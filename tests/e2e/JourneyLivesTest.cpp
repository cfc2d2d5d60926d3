// Journey: a puzzle played with hearts. The real program headless under the driver, pictures and
// the remote configuration (level rewards, an advert timer table without cooldowns) from the
// loopback content server, adverts from the local ad network with their own view. The seventh
// main-line puzzle is lost to wrong trades; an advert watched to its end in the level-failed popup
// gives the hearts back with the pieces where they were, and so they stay while the game is in the
// background; the puzzle is won through the result popups, pays the served reward, and the advert
// between puzzles shows on the way to the next one. Replayed from its cell on the home screen it
// is lost again and played again: a new shuffle of the same picture, three hearts, and a second
// win that pays once more.
#include "support/JourneyContent.h"
#include "support/JourneyGame.h"
#include "support/RecordedEvents.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
using nlohmann::json;
using TestSupport::JourneyGame;
using TestSupport::TempFolder;

constexpr int kEasyReward = 45; // the served "LevelRewards"
const std::string kFailed = "//LevelFailedPopup/Panel/";
const std::string kPicture = "//TakedPicturePopup/Bottom/";
const std::string kPicturePath = "sort/sort7_960.jpg";

// Trades two pieces home the way the solver would drag them, so that the field has progress.
void PlaceTwoPieces(JourneyGame& game) {
    for (int i = 0; i < 2; ++i) {
        const json drag = game.Result("next_drag");
        game.Result("drag", {{"from", drag["from"]}, {"to", drag["to"]}});
        game.Step(20);
    }
}

// Three trades that bring no piece home: the hearts are gone and the level-failed popup opens.
void LoseTheHearts(JourneyGame& game) {
    const json lost = game.Send("solve", {{"wrong", 3}});
    EXPECT_FALSE(lost.value("ok", true)) << "the level is lost: " << lost.dump();
    ASSERT_TRUE(game.WaitFor(kFailed + "RetryButton", "active", 120));
    game.Step(30); // the popup's fade and scale
}

// Watches the advert on screen to its end and closes it with its own button; its kind as it reads.
std::string WatchTheAdvert(JourneyGame& game) {
    if (!game.WaitFor("//TestAdvert/CloseButton", "active", 400)) return "";
    const std::string kind = game.Text("//TestAdvert/Card/Kind");
    game.Tap("//TestAdvert/CloseButton");
    return kind;
}

// Wins the field in play and takes the plain reward in the picture popup.
void WinAndTakeTheCoins(JourneyGame& game) {
    const json won = game.Result("solve");
    EXPECT_TRUE(won.value("won", false)) << won.dump();
    EXPECT_TRUE(game.WaitFor("//WinPopup", "active", 300));
    ASSERT_TRUE(game.WaitFor(kPicture + "Buttons/NextBtn", "active", 900));
    game.Step(40);
    EXPECT_EQ(game.Text(kPicture + "PlateReward/Reward"), std::to_string(kEasyReward));
    game.Tap(kPicture + "Buttons/NextBtn", 0);
}

// A cell of the home screen as a player sees it: its label, its lit stars, and its middle in window
// pixels to tap. The tree lists each cell before the objects in it.
struct Cell {
    std::string label;
    int stars = 0;
    json centre;
};

Cell FindCell(JourneyGame& game, const std::string& label) {
    const json tree = game.Result("tree");
    std::vector<Cell> cells;
    for (const json& o : tree["objects"]) {
        const std::string path = o.value("path", "");
        const bool shown = o.value("activeInHierarchy", false);
        if (path.ends_with("/PuzzleListItem") && shown) {
            const json& r = o["rect"];
            cells.push_back(
                {"",
                 0,
                 {r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2}});
        } else if (!cells.empty() && shown && path.ends_with("PuzzleListItem/Footer/Label")) {
            cells.back().label = o.value("text", "");
        } else if (!cells.empty() && shown &&
                   path.find("PuzzleListItem/Footer/Stars/Star") != std::string::npos &&
                   path.ends_with("/On")) {
            ++cells.back().stars;
        }
    }
    for (const Cell& c : cells)
        if (c.label == label) return c;
    ADD_FAILURE() << "no cell reads " << label;
    return {};
}

TEST(LivesJourney, LostForHeartsWonAfterAnAdvertThenLostAgainAndReplayed) {
    TestSupport::JourneyContent content{
        json{{"LevelRewards", "45;55;75"},
             {"interstitial_timers_settings",
              R"({"settings":[{"day":0,"start_time":0,"cooldown":0,"cooldown_rewarded":0}]})"}}};
    TempFolder user;
    // A player six levels in, back on the home screen, the rating prompt behind them.
    TempFolder::Write(user.File("prefs.json"), R"({"ints": {"exit_from_main_screen": 1,
        "CounterRate": 3, "CurrentMaxMainLevel": 6, "CurrentMainLevel": 6}})");
    JourneyGame game(user.Path(), "--accept-consent --ad-load-delay 0 --ad-length 1 " + content.Args());
    ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 900));
    game.Result("ad_wait", {{"until", "remote_config"}, {"frames", 600}});
    game.Step(30);
    EXPECT_EQ(game.Text("//PlayPulse/PlayButton/Level"), "LEVEL 7");

    // The seventh level is played with three hearts.
    game.Tap("//PlayPulse/PlayButton", 0);
    json play = game.Gameplay("playing", 900);
    ASSERT_EQ(play.value("level", ""), "pp0p7");
    EXPECT_TRUE(play.value("lives", false));
    EXPECT_EQ(play["hearts"], 3);
    EXPECT_TRUE(game.Shown("//GameplayScreenState/MainUI/HeartsGO"));
    PlaceTwoPieces(game);
    const int placed = game.Gameplay()["progress"];
    EXPECT_GT(placed, 0);

    // Three wrong trades: no hearts left, the level-failed popup is up, the field is locked.
    LoseTheHearts(game);
    json failed = game.Gameplay();
    EXPECT_EQ(failed["hearts"], 0);
    EXPECT_TRUE(failed.value("levelFailed", false));
    EXPECT_TRUE(failed.value("locked", false));
    EXPECT_TRUE(game.Shown(kFailed + "AdButton"));

    // More hearts for an advert watched to its end: the pieces stay where they are.
    game.Result("ad_wait", {{"until", "rewarded_ready"}, {"frames", 600}});
    game.Tap(kFailed + "AdButton", 10);
    EXPECT_EQ(WatchTheAdvert(game), "Rewarded");
    EXPECT_TRUE(game.WaitFor("//LevelFailedPopup", "gone", 60));
    // The hearts fill again one by one, under their explanation; then the field is free.
    EXPECT_TRUE(game.WaitFor("//GameplayScreenState/MainUI/HeartsTutor", "active", 120));
    const json revived = game.Gameplay("playing", 300);
    EXPECT_EQ(revived["hearts"], 3);
    EXPECT_FALSE(revived.value("levelFailed", true));
    EXPECT_EQ(revived["progress"], placed) << "the game goes on with the pieces as they are";
    EXPECT_EQ(revived["coins"], 0) << "the advert paid hearts, not coins";

    // The game sent to the background and brought back: the hearts and the pieces are as they were,
    // and the leave record for the next start is written while it is away.
    game.Result("pause");
    game.Step(10);
    EXPECT_TRUE(std::filesystem::exists(user.File("userData/LastFinishEvent.dat")));
    game.Result("resume");
    const json resumed = game.Gameplay("playing", 60);
    EXPECT_EQ(resumed["hearts"], 3);
    EXPECT_EQ(resumed["progress"], placed);

    // Won: the win popup, the picture popup with the served reward, the coins on the counter.
    WinAndTakeTheCoins(game);
    // The advert between puzzles (its countdown is due from the second main level), then level 8.
    EXPECT_EQ(WatchTheAdvert(game), "Interstitial");
    play = game.Gameplay("playing", 1500);
    EXPECT_EQ(play.value("level", ""), "pp0p8");
    EXPECT_EQ(play["coins"], kEasyReward);
    EXPECT_EQ(game.Text("//CoinsPlate/CoinsLabel"), std::to_string(kEasyReward));
    json prefs = game.Prefs()["ints"];
    EXPECT_EQ(prefs["7_0"], 1) << "the seventh puzzle completed at easy";
    EXPECT_EQ(prefs["CurrentMaxMainLevel"], 7);
    EXPECT_EQ(prefs["UserCoins"], kEasyReward);
    EXPECT_EQ(prefs.value("LastReward", 0), 0);
    EXPECT_EQ(prefs["InterstitialIntervalCurrent"], 1) << "the next win shows no advert";
    EXPECT_FALSE(std::filesystem::exists(user.File("userData/LastFinishEvent.dat")))
        << "the win took it away";

    // Back home, the seventh level again from its cell and the start popup's easy difficulty.
    game.Back(0);
    ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 300));
    game.Step(30);
    const Cell seventh = FindCell(game, "Level 7");
    EXPECT_EQ(seventh.stars, 1) << "won at easy: one star";
    EXPECT_EQ(FindCell(game, "Level 8").stars, 0);
    game.Tap(seventh.centre, 30);
    ASSERT_TRUE(game.WaitFor("//StartPuzzlePopup/Panel/StartButton", "active", 120));
    game.Tap("//StartPuzzlePopup/Panel/Difficulties/Diff0");
    game.Tap("//StartPuzzlePopup/Panel/StartButton", 0);
    play = game.Gameplay("playing", 900);
    ASSERT_EQ(play.value("level", ""), "pp0p7");
    EXPECT_EQ(play["hearts"], 3);

    // Lost again, and played again: a new shuffle of the same picture with three hearts.
    PlaceTwoPieces(game);
    LoseTheHearts(game);
    game.Tap(kFailed + "RetryButton", 0);
    EXPECT_TRUE(game.WaitFor("//LevelFailedPopup", "gone", 60));
    const json replay = game.Gameplay("playing", 300);
    EXPECT_EQ(replay.value("level", ""), "pp0p7");
    EXPECT_EQ(replay["hearts"], 3);
    EXPECT_EQ(replay["progress"], 0) << "every piece shuffled away from home again";
    EXPECT_EQ(content.server().RequestCount(kPicturePath), 1) << "the same picture, not fetched again";

    // The replay is won too and pays its reward once more; an older level returns home, with no
    // advert on the way this time.
    WinAndTakeTheCoins(game);
    ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 900));
    EXPECT_FALSE(game.Shown("//TestAdvert"));
    game.Step(30);
    EXPECT_EQ(FindCell(game, "Level 7").stars, 1);
    EXPECT_EQ(game.Result("coins")["coins"], 2 * kEasyReward);
    prefs = game.Prefs()["ints"];
    EXPECT_EQ(prefs["UserCoins"], 2 * kEasyReward);
    EXPECT_EQ(prefs["CurrentMaxMainLevel"], 7) << "a replayed level moves nobody on";
    EXPECT_EQ(prefs["pp0p7_completes"], 3);
    EXPECT_EQ(prefs.value("InterstitialIntervalCurrent", -1), 0);
    EXPECT_EQ(TestSupport::RecordedEvents(user, "level_fail").size(), 2u);
    EXPECT_EQ(TestSupport::RecordedEvents(user, "level_finish").size(), 2u);
}

} // namespace
