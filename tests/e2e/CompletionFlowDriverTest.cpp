// The way through a won puzzle in the real program, started as a player starts it and driven as a
// person's script would: the win popup closes itself, the picture popup pays the plain reward with
// its coin flight or three times the reward after a watched advert (and the plain one once when the
// advert fails or is left early), a bonus puzzle is offered after the main-line level it names, the
// advert between puzzles follows its countdown and the timer table, and the next level starts
// through the loading screen. The stored completion after each step is read back with `prefs`, and
// the program killed anywhere between the win and the payout pays the reward exactly once.
#include "support/DriverProcess.h"
#include "support/DriverScript.h"
#include "support/RecordedEvents.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
using nlohmann::json;
using TestSupport::TempFolder;

// Passed to both Play and DriverProcess, so the scripted runs and the killed ones start the
// program alike: no consent screen to tap and no delay before adverts load.
constexpr const char* kStart = "--accept-consent --ad-load-delay 0";
// What one win at easy pays. The tests derive the other sums from it, such as 3 * 40 = 120 after a
// watched advert.
constexpr int kEasyReward = 40;

// Runs one session on the given folder and returns its answers by request id. With empty prefs no
// file is written, so a new folder gives a player at the first level. The extra flags follow
// kStart on the command line.
std::map<int, json> Play(const std::string& script, const TempFolder& data, const std::string& prefs = "",
                         const std::string& extra = "") {
    if (!prefs.empty()) TempFolder::Write(data.File("prefs.json"), prefs);
    return TestSupport::RunDriverScript(script, std::string(kStart) + " " + extra, data.Path());
}

std::vector<json> Events(const TempFolder& data, const std::string& name) {
    return TestSupport::RecordedEvents(data, name);
}

// The interstitials the advert manager showed, as its analytics report them.
size_t Interstitials(const TempFolder& data) {
    // Rewarded adverts report the same event, so the kind has to be looked for. The search covers
    // the whole event as text and counts an event once however often the word occurs in it.
    size_t count = 0;
    for (const json& e : Events(data, "video_ads_started"))
        if (e.dump().find("interstitial") != std::string::npos) ++count;
    return count;
}

// Takes the ids of requests that must succeed; queries whose values are checked later can be left
// out. The map is const, so at() is used, and it throws on a missing id. The ASSERT here returns
// from this helper alone: the calling test is marked failed but runs on.
void ExpectOk(const std::map<int, json>& a, std::initializer_list<int> ids) {
    for (int id : ids) {
        ASSERT_EQ(a.count(id), 1u) << "no answer " << id;
        EXPECT_TRUE(a.at(id)["ok"].get<bool>()) << id << ": " << a.at(id).dump();
    }
}

// Plays the level on screen to its win and waits until the picture popup offers its choices.
std::string WinToPicturePopup(int first) {
    // Uses the four ids from first to first + 3, so a caller must number its own requests above
    // those; with first = 1 the tests go on from 10. The last 40 frames let the popup settle after
    // its button turns active, before anything is tapped. The text ends with a newline, so the
    // next request can be appended directly.
    std::ostringstream s;
    s << R"({"id":)" << first << R"(,"cmd":"gameplay","until":"playing","frames":1500})"
      << "\n"
      << R"({"id":)" << first + 1 << R"(,"cmd":"solve"})"
      << "\n"
      << R"({"id":)" << first + 2
      << R"(,"cmd":"wait_for","locator":"//TakedPicturePopup/Bottom/Buttons/NextBtn","state":"active","frames":900})"
      << "\n"
      << R"({"id":)" << first + 3 << R"(,"cmd":"step","frames":40})"
      << "\n";
    return s.str();
}

// Levels are counted from 0 here, so 3 stands for the fourth puzzle, pp0p4, and the level that
// follows its win is pp0p5.
constexpr const char* kFourthLevel = R"({"ints": {"CurrentMaxMainLevel": 3, "CurrentMainLevel": 3}})";

// The preferences are read twice: at id 4 with the win popup still up, when the reward is stored
// but not credited, and at id 15 after the payout. The coins are also read twice, 15 frames after
// the take button and again at the loading screen, which places the credit between the two.
TEST(CompletionFlow, TheFirstWinPaysItsCoinsAfterTheFlightAndTheNextLevelStartsThroughTheLoadingScreen) {
    TempFolder data;
    const auto a = Play(R"({"id":1,"cmd":"gameplay","until":"playing","frames":1500}
{"id":2,"cmd":"solve"}
{"id":3,"cmd":"wait_for","locator":"//WinPopup","state":"active","frames":300}
{"id":4,"cmd":"prefs"}
{"id":5,"cmd":"wait_for","locator":"//WinPopup","state":"gone","frames":600}
{"id":6,"cmd":"wait_for","locator":"//TakedPicturePopup/Bottom/Buttons/NextBtn","state":"active","frames":300}
{"id":7,"cmd":"step","frames":40}
{"id":8,"cmd":"find","locator":"//TakedPicturePopup/Bottom/DoubleRewardBtn"}
{"id":9,"cmd":"tap","at":"//TakedPicturePopup/Bottom/Buttons/NextBtn"}
{"id":10,"cmd":"step","frames":15}
{"id":11,"cmd":"coins"}
{"id":12,"cmd":"wait_for","locator":"//LoadingScreenState","state":"active","frames":600}
{"id":13,"cmd":"coins"}
{"id":14,"cmd":"find","locator":"//CoinsPlate/CoinsLabel"}
{"id":15,"cmd":"prefs"}
{"id":16,"cmd":"gameplay","until":"playing","frames":1500}
{"id":17,"cmd":"quit"}
)",
                        data);
    // The ids left out are the plain steps and the queries; the queries are judged by their values
    // below.
    ExpectOk(a, {1, 2, 3, 5, 6, 9, 12, 16});
    const json& won = a.at(4)["result"];
    EXPECT_EQ(won["ints"]["1_0"], 1) << "the first main puzzle completed at easy";
    EXPECT_EQ(won["ints"]["CurrentMainLevel"], 1);
    EXPECT_EQ(won["ints"]["CurrentMaxMainLevel"], 1);
    EXPECT_EQ(won["ints"]["PuzzleComplete"], 1);
    EXPECT_EQ(won["ints"]["pp0p1_completes"], 2) << "from the default 1";
    EXPECT_EQ(won["ints"]["LastReward"], kEasyReward) << "kept on disk until it is credited";
    EXPECT_EQ(won["strings"]["last_uid"], "pp0p1");
    EXPECT_TRUE(a.at(8)["result"]["active"].get<bool>()) << "the triple offer";

    EXPECT_EQ(a.at(11)["result"]["coins"], 0) << "not while the coins fly";
    EXPECT_EQ(a.at(13)["result"]["coins"], kEasyReward);
    EXPECT_EQ(a.at(14)["result"]["text"], std::to_string(kEasyReward)) << "the counter shows them";
    // The pending reward goes to 0 as UserCoins gains the 40. Were it left at 40, the next start
    // could pay it again.
    EXPECT_EQ(a.at(15)["result"]["ints"]["LastReward"], 0);
    EXPECT_EQ(a.at(15)["result"]["ints"]["UserCoins"], kEasyReward);
    EXPECT_EQ(a.at(16)["result"]["level"], "pp0p2");
    EXPECT_EQ(a.at(16)["result"]["coins"], kEasyReward);
    EXPECT_EQ(Events(data, "level_finish").size(), 1u);
    ASSERT_EQ(Events(data, "result_window").size(), 1u);
    EXPECT_EQ(TestSupport::RecordedParameters(Events(data, "result_window")[0])["is_multiply"], "0");
    EXPECT_EQ(Interstitials(data), 0u) << "not before the second main level";
}

// ---- Three times the reward ----

TEST(CompletionFlow, AWatchedAdvertPaysThreeTimesTheRewardAndTakingItAfterwardsPaysNothingMore) {
    TempFolder data;
    // Instant adverts bring the reward without any playing time, and the 240 frames leave room for
    // the coins to land before they are counted at id 12. The take button is tapped afterwards to
    // prove that the reward has been used up.
    const auto a =
        Play(WinToPicturePopup(1) + R"({"id":10,"cmd":"tap","at":"//TakedPicturePopup/Bottom/DoubleRewardBtn"}
{"id":11,"cmd":"step","frames":240}
{"id":12,"cmd":"coins"}
{"id":13,"cmd":"prefs"}
{"id":14,"cmd":"tap","at":"//TakedPicturePopup/Bottom/Buttons/NextBtn"}
{"id":15,"cmd":"wait_for","locator":"//LoadingScreenState","state":"active","frames":600}
{"id":16,"cmd":"gameplay","until":"playing","frames":1500}
{"id":17,"cmd":"quit"}
)",
             data, kFourthLevel, "--ads-instant");
    ExpectOk(a, {1, 2, 3, 10, 14, 15, 16});
    // 3 * 40 = 120, with the pending reward already cleared. If the take button still paid the
    // plain reward, the count at id 16 would be 160.
    EXPECT_EQ(a.at(12)["result"]["coins"], 3 * kEasyReward);
    EXPECT_EQ(a.at(13)["result"]["ints"]["LastReward"], 0);
    EXPECT_EQ(a.at(16)["result"]["coins"], 3 * kEasyReward) << "taken after the triple: nothing more";
    EXPECT_EQ(a.at(16)["result"]["level"], "pp0p5");
    ASSERT_EQ(Events(data, "result_window").size(), 1u);
    EXPECT_EQ(TestSupport::RecordedParameters(Events(data, "result_window")[0])["is_multiply"], "1");
    EXPECT_EQ(Events(data, "coin_double").size(), 1u);
}

// One way in which the triple button leads to no reward: the advert never comes, or it comes and
// is left before its end. The args are added to the command line of that case's run.
struct BrokenAdvert {
    const char* name;
    const char* args;
    bool skip; // the advert shows and is left early
};
// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as the
// struct. Failures then print the case's name instead of its raw bytes.
void PrintTo(const BrokenAdvert& b, std::ostream* os) {
    *os << b.name;
}

class TripleWithoutAdvert : public testing::TestWithParam<BrokenAdvert> {};

// Both cases must leave the reward pending and the popup usable: 0 coins after the failed advert,
// then 40 from the take button, and no coin_double event.
TEST_P(TripleWithoutAdvert, PaysThePlainRewardExactlyOnce) {
    TempFolder data;
    std::string script =
        WinToPicturePopup(1) + R"({"id":10,"cmd":"tap","at":"//TakedPicturePopup/Bottom/DoubleRewardBtn"}
)";
    // The advert lasts 30 seconds, so about a second of frames leaves it far from its end when
    // ad_skip comes. The wait at id 11 is not among the ids that must succeed, since 10 frames are
    // too few for an outcome.
    if (GetParam().skip)
        script += R"({"id":11,"cmd":"ad_wait","until":"outcome","frames":10}
{"id":12,"cmd":"step","frames":60}
{"id":13,"cmd":"ad_skip"}
)";
    // The numbering starts at 20 whether or not the skipping requests were added, so the checks
    // below read the same ids in both cases. The 900 frames are there for the unfilled request,
    // which has to give up before the coins are counted.
    script += R"({"id":20,"cmd":"step","frames":900}
{"id":21,"cmd":"coins"}
{"id":22,"cmd":"tap","at":"//TakedPicturePopup/Bottom/Buttons/NextBtn"}
{"id":23,"cmd":"wait_for","locator":"//LoadingScreenState","state":"active","frames":600}
{"id":24,"cmd":"gameplay","until":"playing","frames":1500}
{"id":25,"cmd":"prefs"}
{"id":26,"cmd":"quit"}
)";
    const auto a = Play(script, data, kFourthLevel, GetParam().args);
    ExpectOk(a, {1, 2, 3, 10, 22, 23, 24});
    EXPECT_EQ(a.at(21)["result"]["coins"], 0) << "no advert watched, nothing paid";
    EXPECT_EQ(a.at(24)["result"]["coins"], kEasyReward);
    EXPECT_EQ(a.at(25)["result"]["ints"]["LastReward"], 0);
    EXPECT_EQ(Events(data, "coin_double").size(), 0u);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Adverts, TripleWithoutAdvert,
                         testing::Values(BrokenAdvert{"unfilled", "--ad-fill-rate 0", false},
                                         BrokenAdvert{"left_early", "--ad-length 30", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The bonus offer ----

TEST(CompletionFlow, ABonusPuzzleIsOfferedAfterTheMainLevelItsIndexNamesAndSkippingItGoesOn) {
    TempFolder data;
    // bonus1 names level 5: offered when the fifth main puzzle is won.
    const auto a = Play(
        WinToPicturePopup(1) +
            R"({"id":10,"cmd":"wait_for","locator":"//BonusPuzzlePopup/Panel/SkipBtn","state":"active","frames":300}
{"id":11,"cmd":"step","frames":40}
{"id":12,"cmd":"tap","at":"//BonusPuzzlePopup/Panel/SkipBtn"}
{"id":13,"cmd":"wait_for","locator":"//BonusPuzzlePopup","state":"gone","frames":120}
{"id":14,"cmd":"tap","at":"//TakedPicturePopup/Bottom/Buttons/NextBtn"}
{"id":15,"cmd":"wait_for","locator":"//LoadingScreenState","state":"active","frames":600}
{"id":16,"cmd":"gameplay","until":"playing","frames":1500}
{"id":17,"cmd":"quit"}
)",
        data, R"({"ints": {"CurrentMaxMainLevel": 4, "CurrentMainLevel": 4}})");
    // The take button at id 14 is tapped after the offer has been skipped, so this also proves
    // that the picture popup under it still works and leads on to the sixth puzzle.
    ExpectOk(a, {1, 2, 3, 10, 12, 13, 14, 15, 16});
    ASSERT_EQ(Events(data, "show_bonus").size(), 1u);
    EXPECT_EQ(TestSupport::RecordedParameters(Events(data, "show_bonus")[0])["id"], "1");
    EXPECT_EQ(Events(data, "cancel_bonus").size(), 1u);
    EXPECT_EQ(a.at(16)["result"]["level"], "pp0p6");
}

// The counterpart of the test above, with the fourth puzzle won instead of the fifth. An absent
// popup proves something only once it has had time to appear, hence the 120 frames before the
// search.
TEST(CompletionFlow, NoBonusPuzzleIsOfferedAfterALevelNoneNames) {
    TempFolder data;
    const auto a = Play(WinToPicturePopup(1) + R"({"id":10,"cmd":"step","frames":120}
{"id":11,"cmd":"find","locator":"//BonusPuzzlePopup"}
{"id":12,"cmd":"quit"}
)",
                        data, kFourthLevel);
    // The search at id 11 is judged by its exists value instead, which has to be false.
    ExpectOk(a, {1, 2, 3});
    EXPECT_FALSE(a.at(11)["result"]["exists"].get<bool>());
    EXPECT_EQ(Events(data, "show_bonus").size(), 0u);
}

// ---- The advert between puzzles ----

struct Pacing {
    const char* name;
    int countdown;        // the stored InterstitialIntervalCurrent
    bool timerTableHolds; // the remote timer table makes the first interstitial wait ten minutes
    size_t interstitials; // shown on the way to the next puzzle
    // The stored countdown once the loading screen is up, before another win can change it.
    int countdownAfter;
};
void PrintTo(const Pacing& p, std::ostream* os) {
    *os << p.name;
}

class InterstitialBetweenPuzzles : public testing::TestWithParam<Pacing> {};

// An interstitial needs both a countdown at 0 and the consent of the timer table. Whatever happens
// to it, the next level has to start with the plain reward paid.
TEST_P(InterstitialBetweenPuzzles, FollowsTheCountdownAndTheTimerTable) {
    const Pacing& p = GetParam();
    TempFolder data;
    std::string extra = "--ads-instant";
    if (p.timerTableHolds) {
        // The setting's value is itself JSON held in a string, which is why its quotes are
        // escaped. It is served from a file URL, so the case needs no server.
        TempFolder::Write(
            data.File("rc.json"),
            R"({"interstitial_timers_settings": "{\"settings\":[{\"day\":0,\"start_time\":600,\"cooldown\":0,\"cooldown_rewarded\":30}]}"})");
        extra += " --remote-config-url file://" + data.File("rc.json");
    }
    const auto a =
        Play(WinToPicturePopup(1) + R"({"id":10,"cmd":"tap","at":"//TakedPicturePopup/Bottom/Buttons/NextBtn"}
{"id":11,"cmd":"wait_for","locator":"//LoadingScreenState","state":"active","frames":600}
{"id":12,"cmd":"prefs"}
{"id":13,"cmd":"gameplay","until":"playing","frames":1500}
{"id":14,"cmd":"quit"}
)",
             data,
             R"({"ints": {"CurrentMaxMainLevel": 3, "CurrentMainLevel": 3, "InterstitialIntervalCurrent": )" +
                 std::to_string(p.countdown) + "}}",
             extra);
    ExpectOk(a, {1, 2, 3, 10, 11, 13});
    EXPECT_EQ(Interstitials(data), p.interstitials);
    // A countdown missing from the preferences is read as 0.
    EXPECT_EQ(a.at(12)["result"]["ints"].value("InterstitialIntervalCurrent", 0), p.countdownAfter);
    EXPECT_EQ(a.at(13)["result"]["level"], "pp0p5");
    EXPECT_EQ(a.at(13)["result"]["coins"], kEasyReward);
}

// Due: at 0 the advert shows and the countdown is set to 1. Counting down: 1 drops to 0 and
// nothing shows, so the advert is due after the next puzzle. Held: the countdown is 0 but the
// table refuses, and it stays at 0, so the turn is not used up.
INSTANTIATE_TEST_SUITE_P(Pacings, InterstitialBetweenPuzzles,
                         testing::Values(Pacing{"due", 0, false, 1, 1},
                                         Pacing{"counting_down", 1, false, 0, 0},
                                         Pacing{"held_by_the_timer_table", 0, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Killed between the win and the payout ----

// Killed at a moment after the win (frames after the last trade, or after the take button), then
// started again: the coins of the win are there exactly once.
struct KillPoint {
    const char* name;
    int framesAfterWin; // -1: after the take button instead
    // Read only when framesAfterWin is negative; the other cases leave it at 0.
    int framesAfterTake;
};
void PrintTo(const KillPoint& k, std::ostream* os) {
    *os << k.name;
}

class KilledAfterTheWin : public testing::TestWithParam<KillPoint> {};

// The first process is killed at the chosen moment and a second one is started on the same folder.
// The player has to come back with the win kept and 40 coins, whether the payout had already
// happened or is still owed.
TEST_P(KilledAfterTheWin, PaysTheRewardOnceAtTheNextStart) {
    const KillPoint& k = GetParam();
    TempFolder data;
    {
        // The inner block ends this process's object before the second one is made, so the two
        // never use the folder at the same time.
        TestSupport::DriverProcess game(data.Path(), kStart);
        ASSERT_TRUE(
            game.Send({{"cmd", "gameplay"}, {"until", "playing"}, {"frames", 1500}})["ok"].get<bool>());
        ASSERT_TRUE(game.Send({{"cmd", "solve"}})["result"]["won"].get<bool>());
        // Zero is a real moment, the kill right after the solve, so the test is for 0 or more and
        // only a negative value selects the take button.
        if (k.framesAfterWin >= 0) {
            game.Send({{"cmd", "step"}, {"frames", k.framesAfterWin}});
        } else {
            ASSERT_TRUE(game.Send({{"cmd", "wait_for"},
                                   {"locator", "//TakedPicturePopup/Bottom/Buttons/NextBtn"},
                                   {"state", "active"},
                                   {"frames", 900}})["ok"]
                            .get<bool>());
            // The same settling time as in WinToPicturePopup, so that the tap lands on a popup
            // that has finished opening.
            game.Send({{"cmd", "step"}, {"frames", 40}});
            ASSERT_TRUE(
                game.Send({{"cmd", "tap"}, {"at", "//TakedPicturePopup/Bottom/Buttons/NextBtn"}})["ok"]
                    .get<bool>());
            game.Send({{"cmd", "step"}, {"frames", k.framesAfterTake}});
        }
        // No quit is sent first, so the next start has only what was already written to disk.
        game.Kill();
    }
    TestSupport::DriverProcess again(data.Path(), kStart);
    const json next = again.Send({{"cmd", "gameplay"}, {"until", "playing"}, {"frames", 1500}});
    ASSERT_TRUE(next["ok"].get<bool>()) << next.dump();
    // Read after the level is playing, by which time an owed reward must have been credited and
    // cleared.
    const json prefs = again.Send({{"cmd", "prefs"}})["result"];
    EXPECT_EQ(next["result"]["level"], "pp0p2") << "the win was kept";
    EXPECT_EQ(next["result"]["coins"], kEasyReward) << "paid once, neither lost nor twice";
    EXPECT_EQ(prefs["ints"].value("LastReward", 0), 0);
}

// The first four cases count frames from the win and the last three, marked by -1, from the take
// button. Together they fall before, during and after the coin flight: a kill after 10 frames must
// not lose the coins, and one after 90 must not pay them again.
INSTANTIATE_TEST_SUITE_P(Moments, KilledAfterTheWin,
                         testing::Values(KillPoint{"at_the_win", 0, 0},
                                         KillPoint{"during_the_win_popup", 30, 0},
                                         KillPoint{"as_the_picture_zooms", 115, 0},
                                         KillPoint{"with_the_picture_popup_open", 200, 0},
                                         KillPoint{"while_the_coins_fly", -1, 10},
                                         KillPoint{"as_the_coins_land", -1, 45},
                                         KillPoint{"after_the_payout", -1, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
