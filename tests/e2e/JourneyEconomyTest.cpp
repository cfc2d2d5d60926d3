// Journey: the economy. The real program headless under the driver, pictures and the remote
// configuration (a piece hint at 60 coins) from the loopback content server; a player five levels
// in with 900 coins and no free hints left, who left the game on the packs screen, acting only through taps
// (the solver's drags stand for theirs): a pack bought with coins in the catalog, an advert pack unlocked
// advert by advert, a puzzle of the bought pack started from its cell, a piece hint paid with coins, the
// puzzle won and its star on the cell, and the shop's coins for a watched advert. The counter shows
// each change as it happens; what is stored says the same after a restart.
#include "support/JourneyContent.h"
#include "support/JourneyGame.h"
#include "support/JourneySteps.h"
#include "support/StoredState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {
using nlohmann::json;
using TestSupport::JourneyGame;
using TestSupport::TempFolder;
namespace Steps = TestSupport::JourneySteps;
namespace Stored = TestSupport::StoredState;

constexpr int kStartCoins = 900;
constexpr int kOceanPrice = 800;
constexpr int kHintPrice = 60; // from the remote configuration
constexpr int kLevelReward = 40;
constexpr int kShopAdvert = 150;
constexpr int kOcean = 2, kCity = 3; // pack ids
constexpr const char* kPlayer = R"({"ints": {"CurrentMaxMainLevel": 5, "CurrentMainLevel": 5,
    "exit_from_main_screen": 1, "CounterRate": 3, "UserCoins": 900, "HintPuzzlesCount": 0, "1_0": 1, "2_0": 1, "3_0": 1, "4_0": 1,
    "5_0": 1}})";
constexpr const char* kArgs = "--accept-consent --ads-instant --ad-load-delay 0 --clock 2027-03-10T10:00:00 ";

std::string Coins(int coins) {
    return std::to_string(coins);
}

void Economy(JourneyGame& game) {
    ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 900));
    game.Result("ad_wait", {{"until", "remote_config"}, {"frames", 600}});
    game.Step(30);
    EXPECT_EQ(game.Text(Steps::kCoinsLabel), Coins(kStartCoins));

    // A pack for coins.
    game.Tap("//CatalogTab");
    game.Tap(Steps::CellAt(game, "Ocean"));
    EXPECT_EQ(game.Text("//TopPanelPhone/PackName/Label"), "Ocean");
    EXPECT_EQ(game.Text("//BuyPackButton/Price"), Coins(kOceanPrice));
    game.Tap("//BuyPackButton");
    EXPECT_EQ(game.Text(Steps::kCoinsLabel), Coins(kStartCoins - kOceanPrice));
    EXPECT_FALSE(game.Shown("//BuyPackButton")) << "owned";

    // A pack for adverts, one at a time.
    game.Tap("//TopPanelPhone/Left/BackButton");
    game.Tap(Steps::CellAt(game, "City"));
    for (int watched = 0; watched < 3; ++watched) {
        EXPECT_EQ(game.Text("//BuyPackForAdsButton/Label"), "Watch " + std::to_string(watched) + "/3");
        ASSERT_TRUE(game.Result("ad_wait", {{"until", "rewarded_ready"}, {"frames", 900}}).is_object());
        game.Tap("//BuyPackForAdsButton", 60);
    }
    EXPECT_FALSE(game.Shown("//BuyPackForAdsButton")) << "unlocked by the third advert";
    EXPECT_EQ(game.Text(Steps::kCoinsLabel), Coins(kStartCoins - kOceanPrice)) << "adverts cost no coins";

    // The bought pack's first puzzle, a hint paid with coins, the win.
    game.Tap("//TopPanelPhone/Left/BackButton");
    game.Tap(Steps::CellAt(game, "Ocean"));
    game.Tap(Steps::CellAt(game, "Level 1"), 40);
    ASSERT_TRUE(game.Shown("//StartPuzzlePopup"));
    game.Tap("//StartPuzzlePopup/Panel/StartButton", 30);
    const json playing = game.Gameplay("playing", 1500);
    EXPECT_EQ(playing.value("level", ""), "pp2p1");
    EXPECT_EQ(playing.value("badge", ""), "coins") << "the hint button shows its price";
    game.Tap("//BtnHintPuzzles", 60);
    const json hinted = game.Gameplay();
    EXPECT_GT(hinted.value("progress", 0), playing.value("progress", 0)) << "a piece went home";
    EXPECT_EQ(game.Text(Steps::kCoinsLabel), Coins(kStartCoins - kOceanPrice - kHintPrice));
    ASSERT_TRUE(game.Result("solve").value("won", false));
    ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 1500));
    game.Step(60);
    const int afterWin = kStartCoins - kOceanPrice - kHintPrice + kLevelReward;
    EXPECT_EQ(game.Text(Steps::kCoinsLabel), Coins(afterWin));
    EXPECT_EQ(game.Text("//TopPanelPhone/PackName/Label"), "Ocean");
    EXPECT_EQ(Steps::CellStars(game, "Level 1"), 1) << "one star for the easy difficulty";

    // The shop's coins for an advert.
    game.Tap("//TopPanelPhone/Left/CoinsPlate", 0);
    const std::string product = "//ShopPopup/Panel/Scroller/Content/product_coins_video/Button";
    ASSERT_TRUE(game.WaitFor(product, "active", 120));
    game.Step(30);
    game.Tap(product, 120);
    EXPECT_EQ(game.Text(Steps::kCoinsLabel), Coins(afterWin + kShopAdvert));
}

TEST(EconomyJourney, PacksForCoinsAndAdvertsAHintForCoinsAStarredWinAndTheShopsAdvertCoins) {
    TestSupport::JourneyContent content{json{{"HintPrice", kHintPrice}}};
    TempFolder user;
    TempFolder::Write(user.File("prefs.json"), kPlayer);
    {
        JourneyGame game(user.Path(), std::string(kArgs) + content.Args());
        Economy(game);
    }
    JourneyGame again(user.Path(), std::string(kArgs) + content.Args());
    ASSERT_TRUE(again.WaitFor("//LevelsPacksScreenState", "active", 900));
    const json catalog = again.Result("catalog");
    for (const json& pack : catalog.value("packs", json::array()))
        if (pack.value("id", 0) == kOcean || pack.value("id", 0) == kCity)
            EXPECT_TRUE(pack.value("owned", false)) << pack.dump();
    EXPECT_EQ(catalog.value("coins", -1),
              kStartCoins - kOceanPrice - kHintPrice + kLevelReward + kShopAdvert);
    EXPECT_EQ(Stored::Prefs(user)["ints"].value("2_1_0", 0), 1) << "the pack puzzle completed at easy";
    EXPECT_EQ(Stored::Problems(user), std::vector<std::string>{});
}

} // namespace
