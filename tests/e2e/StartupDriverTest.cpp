// The game started the way a player starts it, headless under the driver: the consent view on a
// fresh data folder, the splash with its progress, the first screen; the analytics steps of a first
// and a second start; a reward kept from the last run; pause and resume; leaving with the back key.
#include "support/DriverScript.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
using json = nlohmann::json;

// Every event of the primary analytics log with that name, parameters parsed.
std::vector<json> Events(const TestSupport::TempFolder& dir, const std::string& name) {
    std::vector<json> found;
    // The log grows over all the runs made on the folder, so callers that compare two starts must
    // count from where the first one ended.
    std::istringstream lines(TestSupport::TempFolder::Read(dir.File("analytics/primary.jsonl")));
    for (std::string line; std::getline(lines, line);) {
        const json record = json::parse(line, nullptr, false);
        if (record.is_object() && record.value("event", "") == name)
            found.push_back(json::parse(record.value("json", "{}"), nullptr, false));
    }
    return found;
}

// Joins step and first-start flag into one text, such as "03_user_data_loaded:1", in the order
// logged, so that a whole start can be compared with a list.
std::vector<std::string> Steps(const TestSupport::TempFolder& dir) {
    std::vector<std::string> steps;
    for (const json& e : Events(dir, "technical"))
        steps.push_back(e.value("step_name", "") + ":" + e.value("first_start", ""));
    return steps;
}

// Reads the file, changes one value and writes everything back, so the other preferences survive.
// The folder needs a prefs.json from an earlier run, and the tests call this only between runs.
void SetPreference(const TestSupport::TempFolder& dir, const char* section, const char* key,
                   const json& value) {
    json prefs = json::parse(TestSupport::TempFolder::Read(dir.File("prefs.json")), nullptr, false);
    prefs[section][key] = value;
    TestSupport::TempFolder::Write(dir.File("prefs.json"), prefs.dump());
}

// The first step carries 0 even on a first start; the other six carry 1. The comparison is of
// whole lists, so the order counts too.
const std::vector<std::string> kFirstSteps = {"01_advertize_initialize:0", "02_start_preferences_loaded:1",
                                              "03_user_data_loaded:1",     "04_inventory_loaded:1",
                                              "05_puzzles_data_loaded:1",  "06_splash_closed:1",
                                              "07_main_screen_showed:1"};

TEST(StartupDriver, AFreshFolderShowsConsentThenTheSplashThenTheGameplayScreen) {
    TestSupport::TempFolder dir;
    // No --accept-consent here, as the consent view is what is tested. The splash's view is looked
    // up before the tap, while the consent view still covers it. The 240 frames at the end leave
    // room for the last steps to be logged before quitting.
    auto first =
        TestSupport::RunDriverScript(R"({"id":1,"cmd":"wait_for","locator":"//ConsentView","state":"active"}
{"id":2,"cmd":"find","locator":"//SplashView"}
{"id":3,"cmd":"tap","at":"//ConsentView/Panel/AcceptButton"}
{"id":4,"cmd":"wait_for","locator":"//SplashProgress","state":"active"}
{"id":5,"cmd":"wait_for","locator":"//GameplayScreenState","state":"active"}
{"id":6,"cmd":"wait_for","locator":"//Splash","state":"gone","frames":30}
{"id":7,"cmd":"step","frames":240}
{"id":8,"cmd":"quit"}
)",
                                     "", dir.Path());
    ASSERT_EQ(first.count(8), 1u) << "the session ran to its end";
    for (int id : {1, 3, 4, 5, 6}) // 6: the first screen ends the splash
        EXPECT_TRUE(first[id]["ok"]) << id << ": " << first[id].dump();
    EXPECT_TRUE(first[2]["result"]["active"]) << "the consent view lies over the splash scene's view";
    EXPECT_EQ(Steps(dir), kFirstSteps);

    // A second start: no consent view, no first start.
    auto second = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"wait_for","locator":"//GameplayScreenState","state":"active"}
{"id":2,"cmd":"find","locator":"//ConsentView"}
{"id":3,"cmd":"step","frames":240}
{"id":4,"cmd":"quit"}
)",
        "", dir.Path());
    ASSERT_EQ(second.count(4), 1u);
    EXPECT_TRUE(second[1]["ok"]);
    EXPECT_FALSE(second[2]["result"]["exists"]);
    // Seven steps from the first start and seven from the second, 14 in all, so the loop begins at
    // index 7.
    const auto steps = Steps(dir);
    ASSERT_EQ(steps.size(), 14u);
    // The last two characters are the colon and the flag: "06_splash_closed:0" gives ":0".
    for (size_t i = 7; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].substr(steps[i].size() - 2), ":0") << steps[i];
}

// Three runs on one folder: the first creates the preferences, the second finds a reward planted
// there and pays it, the third must find nothing more to pay.
TEST(StartupDriver, AKeptRewardIsPaidOnceAndPauseResumeAndTheBackKeyWork) {
    TestSupport::TempFolder dir;
    const char* start = R"({"id":1,"cmd":"wait_for","locator":"//GameplayScreenState","state":"active"}
{"id":2,"cmd":"coins"}
{"id":3,"cmd":"quit"}
)";
    ASSERT_EQ(TestSupport::RunDriverScript(start, "--accept-consent", dir.Path()).count(3), 1u);
    // The amount and the puzzle it was won on are planted together, because the payment's event
    // names that puzzle as its item_id.
    SetPreference(dir, "ints", "LastReward", 75);
    SetPreference(dir, "strings", "last_uid", "sort2");
    auto paid = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"wait_for","locator":"//GameplayScreenState","state":"active"}
{"id":2,"cmd":"coins"}
{"id":3,"cmd":"pause"}
{"id":4,"cmd":"prefs"}
{"id":5,"cmd":"resume"}
{"id":6,"cmd":"prefs"}
{"id":7,"cmd":"quit"}
)",
        "", dir.Path());
    ASSERT_EQ(paid.count(7), 1u);
    EXPECT_EQ(paid[2]["result"]["coins"], 75);
    // The log covers the first run as well, so a single event also shows that nothing was paid
    // before the reward was planted.
    const auto currency = Events(dir, "soft_currency");
    ASSERT_EQ(currency.size(), 1u);
    EXPECT_EQ(currency[0]["category"], "puzzle_complete");
    EXPECT_EQ(currency[0]["item_id"], "sort2");
    EXPECT_EQ(currency[0]["value"], "75");
    EXPECT_EQ(paid[3]["result"]["paused"], true);
    // These preferences were read between pause and resume, so the entry was there before the game
    // went on.
    EXPECT_TRUE(paid[4]["result"]["strings"].contains("LastTimestampStart"));
    // The frame number cannot be known beforehand and is taken from the answer itself. The rest is
    // compared as a whole, so an extra or missing field fails.
    EXPECT_EQ(paid[5]["result"],
              (json{{"paused", false}, {"focused", true}, {"frame", paid[5]["result"]["frame"]}}));
    EXPECT_EQ(paid[6]["result"]["ints"]["TotalStartSessionsCounts"], 1);

    // Once more: nothing left to pay. Then the packs screen, and the back key leaves with a reminder.
    SetPreference(dir, "ints", "exit_from_main_screen", 1);
    // There is no quit command: the back key has to end the program.
    auto left = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"wait_for","locator":"//LevelsPacksScreenState","state":"active"}
{"id":2,"cmd":"coins"}
{"id":3,"cmd":"key","key":"back"}
{"id":4,"cmd":"step","frames":5}
)",
        "", dir.Path());
    // Still 75, and still one event after three runs: the reward was used up when it was paid.
    EXPECT_EQ(left[2]["result"]["coins"], 75);
    EXPECT_EQ(Events(dir, "soft_currency").size(), 1u);
    EXPECT_TRUE(left[3]["ok"]);
    EXPECT_EQ(left.count(4), 1u);
    // The key command itself succeeds and the game ends during the five frames that follow, so the
    // step is answered with an error instead of being left unanswered.
    EXPECT_EQ(left[4]["error"]["message"], "the game quit before the command finished");
    const std::string reminders = TestSupport::TempFolder::Read(dir.File("notifications.json"));
    EXPECT_NE(reminders.find("default_quiltra_channel_id"), std::string::npos) << reminders;
}

} // namespace
