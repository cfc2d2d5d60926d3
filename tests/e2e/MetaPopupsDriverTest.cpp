// The achievements, tournament and event popups in the running game, started as a player starts
// it, through the driver: each opened by its real requester (the top bar's buttons, the packs
// screen's event banner), every payout arriving once however often its button is tapped, and what
// was paid still there after a restart.
#include "support/DriverScript.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
using json = nlohmann::json;

// Each test writes a whole session as JSON commands, one per line, and RunDriverScript hands back
// the answers keyed by command id, so checks are made only after the game has ended. A script
// can't react to an answer, which is why the waits and step counts stand in the script itself.
// Tests that need saved state keep a folder of their own: WritePrefs before a run, ReadPrefs after
// it, and the same folder again for a restart.
constexpr const char* kArgs = "--accept-consent";

// `last` is the id of the quit command, so its answer shows that no command hung or ended the game
// early. The ASSERT leaves only this function: the calling test goes on to its own checks. The
// loop covers every answer, also those with ids above `last`, such as 40 to 44 in the event test.
void ExpectAllOk(const std::map<int, json>& answers, int last) {
    ASSERT_EQ(answers.count(last), 1u) << "the session ran to its end";
    for (const auto& [id, answer] : answers)
        EXPECT_TRUE(answer["ok"].get<bool>()) << id << ": " << answer.dump();
}

// With exceptions turned off, a missing or malformed file parses to a discarded value, which is
// not an object. The caller then gets the three empty sections and can index or extend them as
// usual.
json ReadPrefs(const std::string& folder) {
    std::ifstream in(folder + "/prefs.json");
    json prefs = json::parse(in, nullptr, false);
    return prefs.is_object()
               ? prefs
               : json{{"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
}

// Replaces the whole file, so entries to be kept must be in `prefs`. The unnamed stream closes at
// the end of the statement, which puts the text on disk before a game is started on the folder.
void WritePrefs(const std::string& folder, const json& prefs) {
    std::ofstream(folder + "/prefs.json") << prefs.dump();
}

// Both claim buttons are tapped twice with no step command between, the moment at which a second
// payout could slip in. Coins are read right after the first claim and again 90 frames later,
// since they are credited with a delay.
TEST(MetaPopupsDriver, AnAchievementAndAQuestClaimedFromTheTopBarArePaidOnce) {
    auto answers = TestSupport::RunDriverScript(R"({"id":1,"cmd":"step","frames":240}
{"id":2,"cmd":"achievement_progress","type":1,"value":5}
{"id":3,"cmd":"quest_progress","type":3,"value":2}
{"id":4,"cmd":"tap","at":"//TopPanelPhone/Right/AchievementsButton"}
{"id":5,"cmd":"wait_for","locator":"//AchievementsPopup","state":"active"}
{"id":6,"cmd":"step","frames":30}
{"id":7,"cmd":"tap","at":"//key_achievement_complete_puzzles_1/InProgress/CollectButton"}
{"id":8,"cmd":"tap","at":"//key_achievement_complete_puzzles_1/InProgress/CollectButton"}
{"id":9,"cmd":"coins"}
{"id":10,"cmd":"step","frames":90}
{"id":11,"cmd":"coins"}
{"id":12,"cmd":"tap","at":"//key_quest_use_hints_1/ButtonClaim"}
{"id":13,"cmd":"tap","at":"//key_quest_use_hints_1/ButtonClaim"}
{"id":14,"cmd":"step","frames":90}
{"id":15,"cmd":"coins"}
{"id":16,"cmd":"find","locator":"//AchievementsPopup/Panel/QuestsScroll/Content/key_quest_use_hints_4/ButtonClaimed"}
{"id":17,"cmd":"quit"}
)",
                                                kArgs);
    ExpectAllOk(answers, 17);
    EXPECT_EQ(answers[2]["result"]["claimable"], 1);
    // The count covers achievements and quests together: the achievement made it 1, the quest
    // makes it 2.
    EXPECT_EQ(answers[3]["result"]["claimable"], 2);
    EXPECT_EQ(answers[9]["result"]["coins"], 0) << "the coins are still flying";
    EXPECT_EQ(answers[11]["result"]["coins"], 50) << "the first grade's reward, once";
    // The total runs on: 50 from the achievement plus 40 from the quest. A quest paid twice would
    // read 130.
    EXPECT_EQ(answers[15]["result"]["coins"], 90) << "and the quest's";
    EXPECT_TRUE(answers[16]["result"]["activeInHierarchy"].get<bool>()) << "the claimed quest went last";
}

// One session takes the tournament from running at place 15 to finished at place 1. The same top
// bar button opens the standings first and the finish popup later, so the standings are closed in
// between.
TEST(MetaPopupsDriver, TournamentStandingsPinnedRowsAndTheFinishReward) {
    TestSupport::TempFolder folder;
    WritePrefs(
        folder.Path(),
        {{"ints", {{"TournamentJoined", 1}}}, {"floats", json::object()}, {"strings", json::object()}});
    // The drag from y 400 to 900 pulls the list down towards its first rows, which takes row 15
    // out of view and brings up CurrentUserDown. Rows are named from zero, so place 15 is
    // player_14.
    auto answers = TestSupport::RunDriverScript(R"({"id":1,"cmd":"step","frames":240}
{"id":2,"cmd":"tournament_local","status":"running","league":"silver","players":20,"place":15}
{"id":3,"cmd":"ui_goto","state":"LevelsPacksScreenState"}
{"id":4,"cmd":"tap","at":"//TopPanelPhone/Right/TournamentsButton"}
{"id":5,"cmd":"wait_for","locator":"//TournamentsPopup","state":"active"}
{"id":6,"cmd":"step","frames":30}
{"id":7,"cmd":"find","locator":"//TournamentsPopup/Panel/CurrentUserDown"}
{"id":8,"cmd":"find","locator":"//TournamentsPopup/Panel/Scroll/Content/player_14/Name"}
{"id":9,"cmd":"drag","from":[270,400],"to":[270,900],"frames":20}
{"id":10,"cmd":"step","frames":90}
{"id":11,"cmd":"find","locator":"//TournamentsPopup/Panel/CurrentUserDown"}
{"id":12,"cmd":"find","locator":"//TournamentsPopup/Panel/CurrentUserDown/Place"}
{"id":13,"cmd":"tap","at":"//TournamentsPopup/Panel/Close"}
{"id":14,"cmd":"step","frames":10}
{"id":15,"cmd":"tournament_local","status":"finished","league":"silver","players":20,"place":1}
{"id":16,"cmd":"tap","at":"//TopPanelPhone/Right/TournamentsButton"}
{"id":17,"cmd":"wait_for","locator":"//TournamentFinishPopup","state":"active"}
{"id":18,"cmd":"step","frames":30}
{"id":19,"cmd":"find","locator":"//TournamentFinishPopup/Panel/RewardPlate/Reward"}
{"id":20,"cmd":"tap","at":"//TournamentFinishPopup/Panel/GetRewardBtn"}
{"id":21,"cmd":"tap","at":"//TournamentFinishPopup/Panel/GetRewardBtn"}
{"id":22,"cmd":"step","frames":120}
{"id":23,"cmd":"coins"}
{"id":24,"cmd":"ui_state"}
{"id":25,"cmd":"quit"}
)",
                                                kArgs, folder.Path());
    ExpectAllOk(answers, 25);
    EXPECT_EQ(answers[2]["result"]["state"], "RUNNING");
    EXPECT_EQ(answers[2]["result"]["position"], 15);
    EXPECT_FALSE(answers[7]["result"]["active"].get<bool>()) << "the player's own row is in view";
    EXPECT_EQ(answers[8]["result"]["text"], "You");
    EXPECT_TRUE(answers[11]["result"]["active"].get<bool>()) << "scrolled to the top: pinned at the bottom";
    EXPECT_EQ(answers[12]["result"]["text"], "15");
    EXPECT_EQ(answers[19]["result"]["text"], "500");
    EXPECT_EQ(answers[23]["result"]["coins"], 500) << "paid once";
    EXPECT_EQ(answers[24]["result"]["popups"].size(), 0u) << "the finish popup closed itself";
    // Read once the session has quit, so these are the values a next start would find: the silver
    // finish counted once and no pending reward left.
    const json prefs = ReadPrefs(folder.Path());
    EXPECT_EQ(prefs["ints"]["tournaments_silver"], 1);
    EXPECT_FALSE(prefs["strings"].contains("PendingTournamentReward"));
}

// Three runs share one folder: the ninth puzzle is played, the reward is claimed, then the same
// claim is tried after a restart. Only prefs.json carries state from one run to the next.
TEST(MetaPopupsDriver, AnEventPuzzleIsPlayedAndTheRewardClaimedOnce) {
    TestSupport::TempFolder folder;
    // The date is part of each puzzle's key, as in event_2027-01-01T00:00:00_1401, so it has to
    // match the event's own start exactly.
    const std::string date = "2027-01-01T00:00:00"; // the bundled event of 2027, "Year of Stars"
    json prefs = {{"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
    // Marks 1401 to 1408 as solved and leaves 1409 open, which gives the 8/9 read below.
    for (int id = 1401; id <= 1408; ++id)
        prefs["ints"]["event_" + date + "_" + std::to_string(id)] = 1;
    WritePrefs(folder.Path(), prefs);
    // Shared opening of all three runs. The clock is set before the first frames are stepped. Ids
    // only label the answers and need not rise, but a continuation must not reuse 1 to 6 or 40 to
    // 44.
    const std::string open = R"({"id":1,"cmd":"clock","set":"2027-03-10T12:00:00"}
{"id":2,"cmd":"step","frames":240}
{"id":3,"cmd":"ui_goto","state":"LevelsPacksScreenState"}
{"id":40,"cmd":"step","frames":60}
{"id":4,"cmd":"tap","at":"//LevelsPacksScreenState/TabBar/Tabs/CatalogTab"}
{"id":41,"cmd":"wait_for","locator":"//Carousel/Pages/EventBanner/Card","state":"active","frames":120}
{"id":42,"cmd":"step","frames":30}
{"id":43,"cmd":"tap","at":"//Carousel/Pages/EventBanner/Card"}
{"id":44,"cmd":"wait_for","locator":"//EventPopup","state":"active","frames":120}
{"id":5,"cmd":"step","frames":30}
{"id":6,"cmd":"find","locator":"//EventPopup/Panel/Progress/Label"}
)";
    // Eight of nine solved: the last piece's puzzle is played to its end by the solver.
    auto play =
        TestSupport::RunDriverScript(open + R"({"id":7,"cmd":"tap","at":"//EventPopup/Panel/ClaimButton"}
{"id":8,"cmd":"step","frames":90}
{"id":9,"cmd":"coins"}
{"id":10,"cmd":"tap","at":"//EventPopup/Panel/Picture/Pieces/Piece9"}
{"id":11,"cmd":"wait_for","locator":"//PlayEventPopup","state":"active"}
{"id":12,"cmd":"step","frames":30}
{"id":13,"cmd":"tap","at":"//PlayEventPopup/Panel/PlayButton"}
{"id":14,"cmd":"wait_for","locator":"//GameplayScreenState","state":"active","frames":600}
{"id":15,"cmd":"step","frames":120}
{"id":16,"cmd":"gameplay"}
{"id":17,"cmd":"solve"}
{"id":18,"cmd":"quit"}
)",
                                     kArgs, folder.Path());
    ExpectAllOk(play, 18);
    EXPECT_EQ(play[6]["result"]["text"], "8/9");
    // The claim button was tapped at 8/9 and given 90 frames, the same wait after which the full
    // claim below shows its coins.
    EXPECT_EQ(play[9]["result"]["coins"], 0) << "not before all nine are solved";
    EXPECT_EQ(play[16]["result"]["level"], "event_" + date + "_1409");
    EXPECT_TRUE(play[17]["result"]["won"].get<bool>());

    // The level flow that marks a won event puzzle comes with the completion of a level; its mark,
    // as that flow writes it.
    prefs = ReadPrefs(folder.Path());
    // Added to the prefs just read back, not to the seed written above, so whatever the first run
    // saved is kept.
    prefs["ints"]["event_" + date + "_1409"] = 1;
    WritePrefs(folder.Path(), prefs);
    // Run twice unchanged. Each run taps the button twice, so the 600 coins have to survive four
    // taps in all.
    const std::string claim = open + R"({"id":7,"cmd":"tap","at":"//EventPopup/Panel/ClaimButton"}
{"id":8,"cmd":"tap","at":"//EventPopup/Panel/ClaimButton"}
{"id":9,"cmd":"step","frames":90}
{"id":10,"cmd":"coins"}
{"id":11,"cmd":"find","locator":"//EventPopup/Panel/ClaimButton/Label"}
{"id":12,"cmd":"quit"}
)";
    auto first = TestSupport::RunDriverScript(claim, kArgs, folder.Path());
    ExpectAllOk(first, 12);
    EXPECT_EQ(first[6]["result"]["text"], "9/9");
    EXPECT_EQ(first[10]["result"]["coins"], 600);
    EXPECT_EQ(first[11]["result"]["text"], "Completed");
    // After a restart the reward is still claimed and paid, and claiming again pays nothing.
    auto again = TestSupport::RunDriverScript(claim, kArgs, folder.Path());
    ExpectAllOk(again, 12);
    EXPECT_EQ(again[10]["result"]["coins"], 600);
    // The claim is stored under the event's name, while the puzzles are stored under its date.
    EXPECT_EQ(ReadPrefs(folder.Path())["ints"]["Year of Stars_claimed"], 1);
}

} // namespace
