// The home screen in the real program, started the way a player starts it (a player five levels
// in, who left the game on the packs screen), with the pictures coming from the loopback content
// server: a catalog pack unlocked with coins, one that costs too much (the shop is asked for), an
// advert pack unlocked advert by advert across a restart, the main tab's play button, and a fling
// through the main line that fetches no picture twice.
#include "ContentServer.h"
#include "support/DataOverlay.h"
#include "support/DriverProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {
using json = nlohmann::json;

// Drives the running game one command at a time: each Send returns its answer before the next is
// chosen, so the helpers can poll for a change and work out where to tap from the object tree. One
// content server lasts for the whole suite, while the data overlay and the user folder belong to a
// single test. SetUp fills both and clears the server's counters before a DriverProcess is made;
// Start must then see the packs screen before anything is tapped. A second DriverProcess on the
// same user folder is a restart.
class PacksJourney : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new QuiltraTools::ContentServer(std::string(QUILTRA_BINARY_DIR) + "/content");
        ASSERT_TRUE(server->Start());
    }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override {
        // A shop of its own until the real one is in the data folder: the test only sees it asked for.
        data.WriteArchiveTemplate("shoppopup", "popups", R"({"name": "ShopPopup", "active": false,
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
            "components": [{"type": "BasePopup", "isCached": false}],
            "children": [{"name": "Panel", "rect": {"sizeDelta": [600, 400]}, "components": [{"type": "Image"}]}]})");
        // Must be written before the game starts. The 900 coins are enough for the pack at 800 and
        // leave 100, too few for the one at 1000; the furthest level 5 makes level 6 the next to
        // play.
        TestSupport::TempFolder::Write(user.File("prefs.json"), R"({"ints": {"CurrentMaxMainLevel": 5,
            "exit_from_main_screen": 1, "UserCoins": 900, "1_0": 1, "2_2": 1}, "floats": {}, "strings": {}})");
        // The server outlives each test, so requests left from an earlier one would upset the
        // fling test's exact counts.
        server->ResetCounters();
    }
    std::string Args() const {
        return "--accept-consent --ads-instant --ad-load-delay 0 --content-url " + server->BaseUrl() +
               " --data " + data.Path();
    }

    // A request: the command and its members.
    static json Req(const std::string& cmd, json::object_t arguments = {}) {
        // Set last, so the command's name wins over any "cmd" among the arguments.
        arguments["cmd"] = cmd;
        return arguments;
    }
    // The middle of the cell whose label reads `label`, in window pixels; empty when none shows it.
    static json CellAt(TestSupport::DriverProcess& game, const std::string& label) {
        // The tree is read anew on each call because cells move and are reused; a point is good
        // only until the list moves. Matching on the footer's path keeps out other labels with the
        // same text, such as the pack name in the top panel.
        const json tree = game.Send(Req("tree"));
        for (const json& o : tree["result"]["objects"])
            if (o.value("text", "") == label && o.value("activeInHierarchy", false) &&
                o["path"].get<std::string>().find("PuzzleListItem/Footer/Label") != std::string::npos) {
                // The rect is x, y, width, height: 100, 200, 80, 40 gives the point 140, 220.
                const json& r = o["rect"];
                return json::array(
                    {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2});
            }
        return nullptr;
    }
    static std::string Text(TestSupport::DriverProcess& game, const std::string& locator) {
        const json found = game.Send(Req("find", {{"locator", locator}}));
        // An object without text gives an empty string, so a locator that finds nothing stays
        // distinguishable in a failure message.
        return found.value("ok", false) ? found["result"].value("text", "") : "<not found>";
    }
    // The label's text once it reads `text`, or what it reads after two seconds of frames.
    static std::string TextBecomes(TestSupport::DriverProcess& game, const std::string& locator,
                                   const std::string& text) {
        std::string now = Text(game, locator);
        // At most 12 rounds of 10 frames, ending as soon as the text matches. The last text read
        // is returned either way, so a failed check shows what the label really said.
        for (int i = 0; i < 12 && now != text; ++i) {
            game.Send(Req("step", {{"frames", 10}}));
            now = Text(game, locator);
        }
        return now;
    }
    // False both for a hidden object and for one that isn't found, so a false result doesn't tell
    // the two apart.
    static bool Active(TestSupport::DriverProcess& game, const std::string& locator) {
        const json found = game.Send(Req("find", {{"locator", locator}}));
        return found.value("ok", false) && found["result"].value("activeInHierarchy", false);
    }
    // Gives null when no pack has this id; calling value() on that throws, which fails the test.
    static json Pack(TestSupport::DriverProcess& game, int id) {
        const json catalog = game.Send(Req("catalog"));
        for (const json& pack : catalog["result"]["packs"])
            if (pack["id"] == id) return pack;
        return nullptr;
    }
    // Lets Tap take one type for both kinds of target: a locator string from here or a point from
    // CellAt.
    static json Locator(const std::string& path) { return json(path); }
    // A null target means CellAt found no such cell. The ASSERTs leave only Tap, not the test. The
    // `settle` frames run after the tap so that the next read sees its effect.
    static void Tap(TestSupport::DriverProcess& game, const json& at, int settle = 20) {
        ASSERT_FALSE(at.is_null()) << "nothing to tap";
        ASSERT_TRUE(game.Send(Req("tap", {{"at", at}}))["ok"].get<bool>()) << at.dump();
        game.Send(Req("step", {{"frames", settle}}));
    }
    // Waits up to 900 frames for the packs screen, then 30 more before the first read or tap.
    static void Start(TestSupport::DriverProcess& game) {
        ASSERT_TRUE(game.running());
        const json shown = game.Send(
            Req("wait_for", {{"locator", "//LevelsPacksScreenState"}, {"state", "active"}, {"frames", 900}}));
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown.dump();
        game.Send(Req("step", {{"frames", 30}}));
    }

    static inline QuiltraTools::ContentServer* server = nullptr;
    TestSupport::DataOverlay data;
    TestSupport::TempFolder user;
};

// Each run has its own scope, so the first process is gone before the second opens the same user
// folder.
TEST_F(PacksJourney, PacksUnlockWithCoinsOrAdvertsAndThePlayButtonStartsTheNextLevel) {
    {
        TestSupport::DriverProcess game(user.Path(), Args());
        Start(game);
        EXPECT_EQ(Text(game, "//PlayPulse/PlayButton/Level"), "LEVEL 6");
        EXPECT_FALSE(CellAt(game, "Level 7").is_null()) << "one past the furthest level";
        EXPECT_TRUE(CellAt(game, "Level 8").is_null());

        Tap(game, Locator("//CatalogTab"));
        Tap(game, CellAt(game, "Ocean"));
        EXPECT_EQ(Text(game, "//TopPanelPhone/PackName/Label"), "Ocean");
        EXPECT_EQ(Text(game, "//BuyPackButton/Price"), "800");
        Tap(game, Locator("//BuyPackButton"));
        // 900 less the price of 800.
        EXPECT_EQ(game.Send(Req("coins"))["result"]["coins"], 100);
        EXPECT_FALSE(Active(game, "//BuyPackButton"));

        Tap(game, Locator("//TopPanelPhone/Left/BackButton"));
        Tap(game, CellAt(game, "Space")); // the default 1 000 coins, 100 in hand
        Tap(game, Locator("//BuyPackButton"));
        EXPECT_TRUE(Active(game, "//ShopPopup")) << "too few coins: the shop is asked for";
        EXPECT_TRUE(Active(game, "//BuyPackButton"));
        // The popup written in SetUp holds just a panel with an image and no button to tap, so it
        // is closed by command before the test goes back.
        game.Send(Req("ui_close", {{"type", "ShopPopup"}}));

        Tap(game, Locator("//TopPanelPhone/Left/BackButton"));
        Tap(game, CellAt(game, "City"));
        EXPECT_EQ(Text(game, "//BuyPackForAdsButton/Label"), "Watch 0/3");
        ASSERT_TRUE(
            game.Send(Req("ad_wait", {{"until", "rewarded_ready"}, {"frames", 900}}))["ok"].get<bool>());
        Tap(game, Locator("//BuyPackForAdsButton"));
        // Polled, since the count changes only some frames after the tap.
        EXPECT_EQ(TextBecomes(game, "//BuyPackForAdsButton/Label", "Watch 1/3"), "Watch 1/3");
        EXPECT_TRUE(Active(game, "//MainCanvas")) << "the screen is back after the advert";
        // What the catalog holds now (read last: reading it builds the records anew).
        EXPECT_TRUE(Pack(game, 2).value("owned", false));
        // Each default is the opposite of what is expected, so a missing member fails the check
        // instead of passing it.
        EXPECT_FALSE(Pack(game, 4).value("owned", true));
        EXPECT_EQ(Pack(game, 3).value("watched", -1), 1);
    }
    {
        // A second run: the adverts watched are still counted.
        TestSupport::DriverProcess game(user.Path(), Args());
        Start(game);
        Tap(game, Locator("//CatalogTab"));
        Tap(game, CellAt(game, "City"));
        EXPECT_EQ(Text(game, "//BuyPackForAdsButton/Label"), "Watch 1/3");
        // The empty string stands for the third and last advert, after which there is no new count
        // to read: the button itself goes away.
        for (const char* after : {"Watch 2/3", ""}) {
            ASSERT_TRUE(
                game.Send(Req("ad_wait", {{"until", "rewarded_ready"}, {"frames", 900}}))["ok"].get<bool>());
            Tap(game, Locator("//BuyPackForAdsButton"));
            if (*after) {
                EXPECT_EQ(TextBecomes(game, "//BuyPackForAdsButton/Label", after), after);
            } else {
                // Waits up to 120 frames for the button to go; the check after the loop decides.
                for (int i = 0; i < 12 && Active(game, "//BuyPackForAdsButton"); ++i)
                    game.Send(Req("step", {{"frames", 10}}));
            }
        }
        EXPECT_FALSE(Active(game, "//BuyPackForAdsButton"));

        Tap(game, Locator("//MainTab"));
        // Only 5 frames instead of the usual 20, so that the loading screen is still up when
        // ui_state is asked below.
        Tap(game, Locator("//PlayPulse/PlayButton"), 5);
        const json prefs = game.Send(Req("prefs"))["result"];
        // The stored number counts from zero and the level's name from one: 5 here is pp0p6, shown
        // as LEVEL 6.
        EXPECT_EQ(prefs["ints"]["CurrentMainLevel"], 5);
        EXPECT_EQ(prefs["strings"]["pp0p6_start_type"], "previous_puzzle");
        EXPECT_EQ(game.Send(Req("ui_state"))["result"]["state"], "LoadingScreenState");
        EXPECT_TRUE(Pack(game, 3).value("owned", false));
    }
}

// CellAt serves twice here, first for the pack in the catalog and then for the puzzle inside it,
// as both lists use the same cell.
TEST_F(PacksJourney, APackPuzzleStartsFromItsCellAndLeavingItComesBackToThePack) {
    TestSupport::DriverProcess game(user.Path(), Args());
    Start(game);
    Tap(game, Locator("//CatalogTab"));
    Tap(game, CellAt(game, "Nature"));
    Tap(game, CellAt(game, "Level 1"), 40);
    ASSERT_TRUE(Active(game, "//StartPuzzlePopup")) << "the start popup for the puzzle tapped";
    Tap(game, Locator("//StartPuzzlePopup/Panel/StartButton"), 30);
    // Starts as an empty object so that value() works before the first good answer; failed answers
    // are skipped. The loop allows 20 times 30 frames for the level to load.
    json playing = json::object();
    for (int i = 0; i < 20 && !playing.value("started", false); ++i) {
        game.Send(Req("step", {{"frames", 30}}));
        const json answer = game.Send(Req("gameplay"));
        if (answer.value("ok", false)) playing = answer["result"];
    }
    EXPECT_EQ(playing.value("level", ""), "pp1p1") << playing.dump();
    EXPECT_EQ(game.Send(Req("prefs"))["result"]["ints"]["CurrentLevelsPack"], 1);

    Tap(game, Locator("//GameplayScreenState/Buttons/BtnBackBg"));
    // Leaving also takes a while, so the state is polled for up to 600 frames before the pack's
    // name is read.
    for (int i = 0; i < 20 && game.Send(Req("ui_state"))["result"]["state"] != "LevelsPacksScreenState"; ++i)
        game.Send(Req("step", {{"frames", 30}}));
    game.Send(Req("step", {{"frames", 30}}));
    EXPECT_EQ(Text(game, "//TopPanelPhone/PackName/Label"), "Nature") << "back on the pack being played";
    EXPECT_FALSE(CellAt(game, "Level 1").is_null());
}

TEST_F(PacksJourney, AFlingThroughTheMainLineRecyclesCellsAndFetchesNoPictureTwice) {
    // Replaces the prefs from SetUp, which works only because the game isn't running yet. Level 60
    // as the furthest makes the list long enough to need recycling.
    TestSupport::TempFolder::Write(user.File("prefs.json"), R"({"ints": {"CurrentMaxMainLevel": 60,
        "exit_from_main_screen": 1}, "floats": {}, "strings": {}})");
    TestSupport::DriverProcess game(user.Path(), Args());
    Start(game);
    // Up and down the whole list, twice, with quick drags that leave it gliding.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 8; ++i) {
            // 600 pixels in 6 frames, then 20 frames of gliding before the next drag.
            game.Send(Req("drag", {{"from", {270, 800}}, {"to", {270, 200}}, {"frames", 6}}));
            game.Send(Req("step", {{"frames", 20}}));
        }
        for (int i = 0; i < 8; ++i) {
            game.Send(Req("drag", {{"from", {270, 200}}, {"to", {270, 800}}, {"frames", 6}}));
            game.Send(Req("step", {{"frames", 20}}));
        }
    }
    // Lets the list come to rest and the last pictures arrive before anything is counted.
    game.Send(Req("step", {{"frames", 120}}));
    int cells = 0;
    const json tree = game.Send(Req("tree"));
    for (const json& o : tree["result"]["objects"])
        cells += o["name"] == "PuzzleListItem";
    // Inactive cells in the tree are counted too, so cells that are merely hidden can't keep the
    // number low.
    EXPECT_LT(cells, 30) << "cells are reused, not made for each of the 60 levels";
    int distinct = 0;
    for (int id = 1; id <= 60; ++id) {
        const int asked = server->RequestCount("sort/sort" + std::to_string(id) + "_480.jpg");
        EXPECT_LE(asked, 1) << id;
        // With each picture asked for at most once, the sum of the requests is also the number of
        // different pictures.
        distinct += asked;
    }
    EXPECT_EQ(distinct, 60) << "every level's picture came";
    // The total covers every path on the server, so a request for anything but these 60 small
    // pictures would make it larger.
    EXPECT_EQ(server->TotalRequests(), distinct);
}

} // namespace
