// Journey: the economy. The real program headless under the driver, pictures and the remote
// configuration (a piece hint at 60 coins) from the loopback content server; a player five levels
// in with 900 coins and no free hints left, who left the game on the packs screen, acting only through taps
// (the solver's drags stand for theirs): a pack bought with coins in the catalog, an advert pack unlocked
// advert by advert, a puzzle of the bought pack started from its cell, a piece hint paid with coins, the
// puzzle won and its star on the cell, and the shop's coins for a watched advert. The counter shows
// each change as it happens; what is stored says the same after a restart. Killed at seeded moments
// and started again, no pack, advert or win the player saw is lost, and the coins are what the
// stored purchases and win earned and cost: nothing lost, nothing paid twice.
#include "support/CrashRuns.h"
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
constexpr int kShopAdvert = 150;
constexpr int kOcean = 2, kCity = 3; // pack ids
constexpr const char* kPlayer = R"({"ints": {"CurrentMaxMainLevel": 5, "CurrentMainLevel": 5,
    "exit_from_main_screen": 1, "CounterRate": 3, "UserCoins": 900, "HintPuzzlesCount": 0, "1_0": 1, "2_0": 1, "3_0": 1, "4_0": 1,
    "5_0": 1}})";
constexpr const char* kArgs = "--accept-consent --ads-instant --ad-load-delay 0 --clock 2027-03-10T10:00:00 ";

std::string Coins(int coins) {
    return std::to_string(coins);
}

// What the player saw happen, for the crash runs' checks.
struct Seen {
    bool ocean = false; // bought
    int cityAdverts = 0;
    bool won = false;
};

void Economy(JourneyGame& game, Seen& seen) {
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
    seen.ocean = game.running();

    // A pack for adverts, one at a time.
    game.Tap("//TopPanelPhone/Left/BackButton");
    game.Tap(Steps::CellAt(game, "City"));
    for (int watched = 0; watched < 3; ++watched) {
        EXPECT_EQ(game.Text("//BuyPackForAdsButton/Label"), "Watch " + std::to_string(watched) + "/3");
        ASSERT_TRUE(game.Result("ad_wait", {{"until", "rewarded_ready"}, {"frames", 900}}).is_object());
        game.Tap("//BuyPackForAdsButton", 60);
        if (game.running()) seen.cityAdverts = watched + 1;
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
    seen.won = true;
    ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 1500));
    game.Step(60);
    const int afterWin = kStartCoins - kOceanPrice - kHintPrice + Steps::kEasyReward;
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
        Seen seen;
        Economy(game, seen);
    }
    JourneyGame again(user.Path(), std::string(kArgs) + content.Args());
    ASSERT_TRUE(again.WaitFor("//LevelsPacksScreenState", "active", 900));
    const json catalog = again.Result("catalog");
    for (const json& pack : catalog.value("packs", json::array()))
        if (pack.value("id", 0) == kOcean || pack.value("id", 0) == kCity) {
            EXPECT_TRUE(pack.value("owned", false)) << pack.dump();
        }
    EXPECT_EQ(catalog.value("coins", -1),
              kStartCoins - kOceanPrice - kHintPrice + Steps::kEasyReward + kShopAdvert);
    EXPECT_EQ(Stored::Prefs(user)["ints"].value("2_1_0", 0), 1) << "the pack puzzle completed at easy";
    EXPECT_EQ(Stored::Problems(user), std::vector<std::string>{});
}

// ---- Killed anywhere ----

constexpr int kJourneyRequests = 65; // about what the whole journey sends
constexpr int kKillRuns = 8;

class EconomyKilled : public ::testing::TestWithParam<int> {};

json Pack(const json& catalog, int id) {
    for (const json& pack : catalog.value("packs", json::array()))
        if (pack.value("id", 0) == id) return pack;
    return json::object();
}

TEST_P(EconomyKilled, StartsAgainWithEveryPurchaseAndWinAndTheCoinsTheyEarnedAndCost) {
    const auto kill =
        TestSupport::CrashRuns::Draw(TestSupport::CrashRuns::Seed(GetParam()), kJourneyRequests);
    SCOPED_TRACE(TestSupport::CrashRuns::Describe(kill));
    TestSupport::JourneyContent content{json{{"HintPrice", kHintPrice}}};
    TempFolder user;
    TempFolder::Write(user.File("prefs.json"), kPlayer);
    Seen seen;
    {
        JourneyGame game(user.Path(), std::string(kArgs) + content.Args());
        TestSupport::CrashRuns::RunKilled(game, kill, [&seen](JourneyGame& g) { Economy(g, seen); });
    }
    EXPECT_EQ(Stored::Problems(user, false), std::vector<std::string>{}) << "as the kill left them";

    json catalog;
    {
        JourneyGame game(user.Path(), std::string(kArgs) + content.Args());
        ASSERT_NE(Steps::FirstScreen(game), "");
        catalog = game.Result("catalog");
    }
    const bool ocean = Pack(catalog, kOcean).value("owned", false);
    const bool city = Pack(catalog, kCity).value("owned", false);
    const int cityAdverts = city ? 3 : Pack(catalog, kCity).value("watched", 0);
    const bool won = Stored::Prefs(user)["ints"].value("2_1_0", 0) == 1;
    EXPECT_TRUE(ocean || !seen.ocean) << "a bought pack is kept";
    EXPECT_GE(cityAdverts, seen.cityAdverts) << "every watched advert is kept";
    EXPECT_TRUE(won || !seen.won) << "the win is kept";

    // The coins: the price of a bought pack and the win's reward, with the hint (paid before the
    // win) and the shop's advert (after it) each taken at most once.
    const int coins = catalog.value("coins", -1);
    bool accounted = false;
    for (int hint = 0; hint <= 1; ++hint)
        for (int shop = 0; shop <= 1; ++shop)
            accounted |= (hint <= int{ocean}) && (hint >= int{won}) && (shop <= int{won}) &&
                         coins == kStartCoins - kOceanPrice * ocean - kHintPrice * hint +
                                      Steps::kEasyReward * won + kShopAdvert * shop;
    EXPECT_TRUE(accounted) << coins << " coins with Ocean " << (ocean ? "" : "not ")
                           << "bought and its puzzle " << (won ? "won" : "not won");
    EXPECT_EQ(Stored::Prefs(user)["ints"].value("LastReward", 0), 0) << "paid at the start";
    EXPECT_EQ(Stored::Problems(user), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Seeds, EconomyKilled, ::testing::Range(0, kKillRuns));

} // namespace
