// The gameplay screen in the real program, started as a player starts it (splash, consent
// accepted, the main scene), headless under the driver: the first level and its hand, a picture
// over the loopback content server (also answering 504), a lives puzzle lost and played again,
// the hints and their payment, the picture hint, and the back key.
#include "ContentServer.h"
#include "support/DriverScript.h"
#include "support/RecordedEvents.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
using nlohmann::json;
using TestSupport::TempFolder;

// Consent is given and adverts load and finish at once, so a hint paid by an advert takes only a
// few frames of the script.
constexpr const char* kStart = "--accept-consent --ads-instant --ad-load-delay 0";

// The game started on a data folder whose preferences say where the player stands.
std::map<int, json> Play(const std::string& script, const std::string& prefs, const TempFolder& data,
                         const std::string& extra = "") {
    // With empty prefs nothing is written, and the program starts as it does for a new player.
    if (!prefs.empty()) TempFolder::Write(data.File("prefs.json"), prefs);
    return TestSupport::RunDriverScript(script, std::string(kStart) + " " + extra, data.Path());
}

std::vector<json> Events(const TempFolder& data, const std::string& name) {
    return TestSupport::RecordedEvents(data, name);
}

// A main-line level after the tutorial: the fourth puzzle (its picture is sort/sort4).
constexpr const char* kFourthLevel = R"({"ints": {"CurrentMaxMainLevel": 3, "CurrentMainLevel": 3}})";
// Takes id 1 and has no newline at its end, so the text appended to it must begin with one.
constexpr const char* kWaitForGame = R"({"id":1,"cmd":"gameplay","until":"playing","frames":1500})";

// Waits for the hand rather than for the level, since the pointer appears only when the tutorial
// is running. The 120 frames after the solve leave time for a second win to be counted, should one
// fire.
TEST(GameplayDriver, TheFirstLevelTeachesItselfAndIsWonOnce) {
    TempFolder data;
    auto a = Play(
        R"({"id":1,"cmd":"wait_for","locator":"//GameplayScreenState/Pointer","state":"active","frames":1200}
{"id":2,"cmd":"gameplay"}
{"id":3,"cmd":"solve"}
{"id":4,"cmd":"step","frames":120}
{"id":5,"cmd":"gameplay"}
{"id":6,"cmd":"find","locator":"//GameplayScreenState/HideButtons"}
{"id":7,"cmd":"quit"}
)",
        "", data);
    ASSERT_EQ(a.count(7), 1u) << "the session ran to its end";
    ASSERT_TRUE(a[1]["ok"].get<bool>()) << a[1].dump();
    const json& start = a[2]["result"];
    EXPECT_EQ(start["level"], "pp0p1");
    EXPECT_EQ(start["layout"], "square22");
    EXPECT_TRUE(start["tutor"].get<bool>());
    EXPECT_TRUE(start["pointer"].get<bool>()) << "the hand";
    EXPECT_TRUE(a[3]["result"]["won"].get<bool>()) << a[3].dump();
    const json& end = a[5]["result"];
    EXPECT_EQ(end["wins"], 1) << "the win fires once";
    EXPECT_FALSE(end["tutor"].get<bool>());
    EXPECT_TRUE(a[6]["result"]["active"].get<bool>()) << "the buttons are covered";
    EXPECT_EQ(Events(data, "first_tutorial_placed").size(), 1u);
    EXPECT_EQ(Events(data, "second_tutorial_placed").size(), 1u);
    EXPECT_EQ(Events(data, "level_start").size(), 1u);
}

// ---- The picture over the loopback content server ----

struct Serving {
    const char* name;
    QuiltraTools::Fault fault;
    bool recovers; // the server answers again before the second try
    // Whether the level starts in the end; it selects what the script waits for and which checks
    // follow.
    bool plays;
};
void PrintTo(const Serving& s, std::ostream* os) {
    *os << s.name;
}

class LoopbackPicture : public testing::TestWithParam<Serving> {};

// The picture is asked for at most twice. A served picture takes one request, an outage that ends
// takes two and still plays, and one that lasts takes two and ends in the connection popup.
TEST_P(LoopbackPicture, IsDownloadedOrTheConnectionIsBlamed) {
    const Serving& s = GetParam();
    QuiltraTools::ContentServer server(std::string(QUILTRA_BINARY_DIR) + "/content");
    ASSERT_TRUE(server.Start());
    const std::string path = "sort/sort4_960.jpg";
    // Set before the program starts, so that the first request already meets it.
    server.SetFault(path, s.fault);
    // The outage ends as soon as the first request has been answered (the game asks again a
    // second of game time later).
    std::atomic<bool> done{false};
    // A thread of its own is needed because Play does not return until the session is over, while
    // the outage has to end in the middle of it. In the cases that do not recover, the loop ends
    // at once.
    std::thread watcher([&] {
        while (!done && s.recovers) {
            // Both conditions matter: a request has been counted and none is still being served.
            // Clearing the fault on the count alone could let the first request succeed, and the
            // retry would go untested.
            if (server.RequestCount(path) >= 1 && server.Concurrent() == 0) {
                server.ClearFaults();
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    TempFolder data;
    // Both variants use id 2, so the same check below serves either outcome.
    const std::string outcome =
        s.plays
            ? R"({"id":2,"cmd":"gameplay","until":"playing","frames":900})"
            : R"({"id":2,"cmd":"wait_for","locator":"//BadConnectionPopup","state":"active","frames":900})";
    auto a =
        Play(R"({"id":1,"cmd":"wait_for","locator":"//GameplayScreenState","state":"active","frames":1200}
)" + outcome + R"(
{"id":3,"cmd":"gameplay"}
{"id":4,"cmd":"step","frames":60}
{"id":5,"cmd":"ui_state"}
{"id":6,"cmd":"quit"}
)",
             kFourthLevel, data, "--content-url " + server.BaseUrl());
    // Stops the watcher if no request ever came; without it the join would wait forever. Both
    // steps come before the next ASSERT, because a return with the thread still joinable would
    // terminate the whole test program.
    done = true;
    watcher.join();
    ASSERT_EQ(a.count(6), 1u) << "the session ran to its end";
    ASSERT_TRUE(a[2]["ok"].get<bool>()) << a[2].dump();
    if (s.plays) {
        EXPECT_TRUE(a[3]["result"]["started"].get<bool>());
        EXPECT_EQ(a[3]["result"]["level"], "pp0p4");
    } else {
        EXPECT_NE(a[5]["result"]["state"], "GameplayScreenState") << "left for the packs screen";
    }
    // One retry and no more: a fault costs a second request whether or not that one succeeds.
    EXPECT_EQ(server.RequestCount(path), s.fault == QuiltraTools::Fault::None ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LoopbackPicture,
    testing::Values(Serving{"served", QuiltraTools::Fault::None, false, true},
                    Serving{"gateway_timeout_then_back", QuiltraTools::Fault::GatewayTimeout, true, true},
                    Serving{"gateway_timeout_twice", QuiltraTools::Fault::GatewayTimeout, false, false}),
    [](const testing::TestParamInfo<Serving>& info) { return info.param.name; });

// ---- Lives, hints, the back key ----

TEST(GameplayDriver, ALivesPuzzleLostToThreeWrongTradesIsPlayedAgainWithThreeHearts) {
    TempFolder data; // the seventh main-line puzzle is played with hearts
    // Three wrong trades use up the three hearts, so the solve at id 3 has to fail and the popup
    // has to offer the retry. The second solve makes no wrong trades and wins.
    auto a = Play(std::string(kWaitForGame) + R"(
{"id":2,"cmd":"gameplay"}
{"id":3,"cmd":"solve","wrong":3}
{"id":4,"cmd":"wait_for","locator":"//LevelFailedPopup/Panel/RetryButton","state":"active","frames":120}
{"id":5,"cmd":"gameplay"}
{"id":6,"cmd":"tap","at":"//LevelFailedPopup/Panel/RetryButton"}
{"id":7,"cmd":"step","frames":120}
{"id":8,"cmd":"gameplay"}
{"id":9,"cmd":"solve"}
{"id":10,"cmd":"quit"}
)",
                  R"({"ints": {"CurrentMaxMainLevel": 6, "CurrentMainLevel": 6}})", data);
    ASSERT_EQ(a.count(10), 1u) << "the session ran to its end";
    EXPECT_TRUE(a[2]["result"]["lives"].get<bool>()) << a[2].dump();
    EXPECT_FALSE(a[3]["ok"].get<bool>()) << "the level is lost";
    ASSERT_TRUE(a[4]["ok"].get<bool>()) << a[4].dump();
    EXPECT_EQ(a[5]["result"]["hearts"], 0);
    EXPECT_TRUE(a[5]["result"]["levelFailed"].get<bool>());
    const json& again = a[8]["result"];
    EXPECT_EQ(again["hearts"], 3);
    EXPECT_FALSE(again["levelFailed"].get<bool>());
    EXPECT_EQ(again["progress"], 0) << "a new shuffle";
    EXPECT_TRUE(a[9]["result"]["won"].get<bool>()) << a[9].dump();
    // Counted once for the whole session: neither the retry nor the later win may report another
    // failure.
    EXPECT_EQ(Events(data, "level_fail").size(), 1u);
}

// The same button is tapped three times and the state is read after each, so a change in hints,
// coins or badge tells which payment was taken.
TEST(GameplayDriver, APieceHintIsPaidByAStoredHintThenCoinsThenAnAdvert) {
    TempFolder data;
    // The advert is awaited first so that the third tap finds one ready. The 150 coins are given
    // only after the first hint, which makes them enough for one hint and too few for a second.
    auto a =
        Play(std::string(kWaitForGame) + R"(
{"id":2,"cmd":"ad_wait","until":"rewarded_ready","frames":900}
{"id":3,"cmd":"gameplay"}
{"id":4,"cmd":"tap","at":"//BtnHintPuzzles"}
{"id":5,"cmd":"step","frames":60}
{"id":6,"cmd":"coins","set":150}
{"id":7,"cmd":"gameplay"}
{"id":8,"cmd":"tap","at":"//BtnHintPuzzles"}
{"id":9,"cmd":"step","frames":60}
{"id":10,"cmd":"gameplay"}
{"id":11,"cmd":"tap","at":"//BtnHintPuzzles"}
{"id":12,"cmd":"step","frames":150}
{"id":13,"cmd":"gameplay"}
{"id":14,"cmd":"quit"}
)",
             R"({"ints": {"CurrentMaxMainLevel": 3, "CurrentMainLevel": 3, "HintPuzzlesCount": 1}})", data);
    ASSERT_EQ(a.count(14), 1u) << "the session ran to its end";
    ASSERT_TRUE(a[2]["ok"].get<bool>()) << a[2].dump();
    const json &before = a[3]["result"], &stored = a[7]["result"], &coins = a[10]["result"],
               &advert = a[13]["result"];
    EXPECT_EQ(before["hints"], 1);
    EXPECT_EQ(before["badge"], "count");
    EXPECT_EQ(stored["hints"], 0);
    // Each hint has to move the puzzle forward, not merely take its payment, so the progress must
    // grow at every reading.
    EXPECT_GT(stored["progress"].get<int>(), before["progress"].get<int>());
    // 150 - 100 = 50. What is left does not cover another hint, so the badge changes to the video
    // and the third tap leaves the coins alone.
    EXPECT_EQ(coins["coins"], 50);
    EXPECT_GT(coins["progress"].get<int>(), stored["progress"].get<int>());
    EXPECT_EQ(coins["badge"], "video");
    EXPECT_EQ(advert["coins"], 50) << "the advert paid";
    EXPECT_GT(advert["progress"].get<int>(), coins["progress"].get<int>());
    // One event for each tap, however the hint was paid.
    EXPECT_EQ(Events(data, "use_hint").size(), 3u);
    EXPECT_FALSE(Events(data, "video_ads_started").empty());
}

TEST(GameplayDriver, ThePictureHintOpensAfterItsAdvertAndTheBackKeyLeaves) {
    TempFolder data;
    // The stored HintPictureEnabled makes the button appear but does not unlock it; the advert
    // does that. The preview opens about a second later, which the 90 frames cover with some to
    // spare.
    auto a =
        Play(std::string(kWaitForGame) + R"(
{"id":2,"cmd":"ad_wait","until":"rewarded_ready","frames":900}
{"id":3,"cmd":"gameplay"}
{"id":4,"cmd":"tap","at":"//BtnHintPicture"}
{"id":5,"cmd":"step","frames":90}
{"id":6,"cmd":"gameplay"}
{"id":7,"cmd":"tap","at":"//PicturePreview"}
{"id":8,"cmd":"gameplay"}
{"id":9,"cmd":"key","key":"back"}
{"id":10,"cmd":"wait_for","locator":"//LoadingScreenState","state":"active","frames":60}
{"id":11,"cmd":"wait_for","locator":"//LevelsPacksScreenState","state":"active","frames":120}
{"id":12,"cmd":"quit"}
)",
             R"({"ints": {"CurrentMaxMainLevel": 3, "CurrentMainLevel": 3, "HintPictureEnabled": 1}})", data);
    ASSERT_EQ(a.count(12), 1u) << "the session ran to its end";
    // The button being there and the hint being unlocked are separate states: before the advert
    // the first holds without the second.
    EXPECT_TRUE(a[3]["result"]["pictureHintButton"].get<bool>());
    EXPECT_FALSE(a[3]["result"]["pictureHintUnlocked"].get<bool>());
    EXPECT_TRUE(a[6]["result"]["pictureHintUnlocked"].get<bool>());
    EXPECT_TRUE(a[6]["result"]["preview"].get<bool>()) << "a second after the advert";
    EXPECT_FALSE(a[8]["result"]["preview"].get<bool>()) << "a tap on the preview closes it";
    EXPECT_TRUE(a[10]["ok"].get<bool>()) << "the back key leaves through the loading screen";
    EXPECT_TRUE(a[11]["ok"].get<bool>()) << a[11].dump();
}

} // namespace
