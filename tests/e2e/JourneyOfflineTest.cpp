// Journey: the connection goes and comes back. The real program headless under the driver with the
// loopback content server; the server stops in the middle of the session, so pictures fail: the
// home screen's cells and the level's picture take the bad-connection road (its popup, back to the
// packs screen). The server starts again on the same port and play goes on: the cells get their
// pictures after the popup's retry, the level's picture arrives and the level is played and won.
#include "support/JourneyContent.h"
#include "support/JourneyGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {
using nlohmann::json;
using TestSupport::JourneyGame;
using TestSupport::TempFolder;

const std::string kPopup = "//BadConnectionPopup";

// The pictures of that folder the server has handed out.
int Served(const QuiltraTools::ContentServer& server, const std::string& folder, int count) {
    int served = 0;
    for (int i = 1; i <= count; ++i)
        served += server.RequestCount(folder + std::to_string(i) + "_480.jpg");
    return served;
}

TEST(OfflineJourney, PicturesFailWhileTheServerIsDownAndPlayGoesOnWhenItIsBack) {
    TestSupport::JourneyContent content;
    auto& server = content.server();
    TempFolder user;
    // A player four levels in who last left the game on the packs screen.
    TempFolder::Write(user.File("prefs.json"), R"({"ints": {"exit_from_main_screen": 1,
        "CounterRate": 3, "CurrentMaxMainLevel": 3, "CurrentMainLevel": 3}})");
    JourneyGame game(user.Path(), "--accept-consent --ads-instant --ad-load-delay 0 " + content.Args());
    ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 900));
    game.Step(60);
    EXPECT_EQ(Served(server, "sort/sort", 5), 5) << "the main line's cells showed their pictures";

    // Offline: the catalog's pack pictures fail until the cells give up and say so.
    content.Stop();
    game.Tap("//CatalogTab", 0);
    ASSERT_TRUE(game.WaitFor(kPopup, "active", 900));
    EXPECT_EQ(game.Text(kPopup + "/Panel/Title"), "No connection");
    EXPECT_EQ(game.Screen(), "LevelsPacksScreenState");

    // Back online: the popup's retry fills the cells again, and no failure brings it back.
    ASSERT_TRUE(content.Restart());
    server.ResetCounters();
    game.Tap(kPopup + "/Panel/Button", 120);
    EXPECT_FALSE(game.Shown(kPopup));
    EXPECT_GE(server.TotalRequests(), 3) << "the pack pictures came after the retry";

    // Offline again when the next level starts: its picture fails twice, the loading screen takes
    // the player back to the packs screen, and the popup says why. Nothing of the player is lost.
    content.Stop();
    game.Tap("//MainTab", 10);
    game.Tap("//PlayPulse/PlayButton", 0);
    ASSERT_TRUE(game.WaitFor("//GameplayScreenState", "active", 300));
    ASSERT_TRUE(game.WaitFor(kPopup, "active", 600));
    ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 300));
    EXPECT_EQ(game.Screen(), "LevelsPacksScreenState") << "no level without its picture";
    EXPECT_EQ(game.Prefs()["ints"]["CurrentMainLevel"], 3) << "the player stands where they stood";

    // Online once more: the same level starts with its picture, fetched once, and is won.
    ASSERT_TRUE(content.Restart());
    server.ResetCounters();
    game.Tap(kPopup + "/Panel/Button", 10);
    EXPECT_TRUE(game.WaitFor(kPopup, "gone", 30));
    game.Tap("//PlayPulse/PlayButton", 0);
    const json playing = game.Gameplay("playing", 900);
    EXPECT_EQ(playing.value("level", ""), "pp0p4");
    EXPECT_EQ(server.RequestCount("sort/sort4_960.jpg"), 1);
    const json solved = game.Result("solve");
    EXPECT_TRUE(solved.value("won", false)) << solved.dump();
    EXPECT_GT(solved.value("moves", 0), 0);
    EXPECT_TRUE(game.Gameplay().value("won", false));
}

} // namespace
