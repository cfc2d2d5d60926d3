// The price rules of packs: the default coin and advert prices, and a price kept per pack.
#include "player/economy/GamePriceListSettings.h"

#include "common/Constants.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "support/PlayerFixture.h"

using namespace Kestrim::Pazzim;
using Models::GamePriceListSettings;
using Models::PuzzlesPackItemModel;

namespace {

// Each test starts from one list whose template has a price of 1, while the packs below resolve to
// 300, 1000 or their own price. A template handed out directly, or one overwritten by a pack,
// would therefore show in the numbers.
class PriceRulesTest : public PlayerFixture {
protected:
    GamePriceListSettings settings;
    void SetUp() override {
        PlayerFixture::SetUp();
        settings.puzzlePrice = Models::PuzzlePrice("puzzles_pack", 1, Models::GameCurrencyType::Coins, 3);
    }
    // The caller owns the pack, so it must hold the pointer for as long as it uses a reference to
    // the record. A price of 0 or less stands for a pack without a price of its own.
    static std::unique_ptr<PuzzlesPackItemModel> Pack(int id, int price, bool forAds = false) {
        auto pack = std::make_unique<PuzzlesPackItemModel>(id);
        pack->IsFree = false;
        pack->ForAds = forAds;
        pack->Price = price;
        return pack;
    }
};

TEST_F(PriceRulesTest, CoinAndAdvertPricesWithTheirDefaults) {
    struct Case {
        int price;
        bool forAds;
        int coins, adverts;
    };
    // A price above zero answers both questions unchanged, so 800 gives 800 coins and 800 adverts.
    // Zero and negative prices fall back to 1000 coins and 3 adverts, and forAds makes no
    // difference to either.
    const Case cases[] = {{800, false, 800, 800},
                          {0, false, 1000, 3},
                          {-4, false, 1000, 3},
                          {5, true, 5, 5},
                          {0, true, 1000, 3}};
    for (const Case& c : cases) {
        auto pack = Pack(1, c.price, c.forAds);
        EXPECT_EQ(GamePriceListSettings::PackCoinPrice(*pack), c.coins) << c.price;
        EXPECT_EQ(GamePriceListSettings::PackAdsNeeded(*pack), c.adverts) << c.price;
    }
    // A stored preference replaces the 1000 default for a pack without its own price.
    Engine::PlayerPrefs::SetInt(Constants::LevelsPackPrice, 750);
    EXPECT_EQ(GamePriceListSettings::PackCoinPrice(*Pack(1, 0)), 750);
}

TEST_F(PriceRulesTest, EachPackKeepsItsOwnCopyOfTheTemplate) {
    // Both orders run because a shared price object could pass with one order and fail with the
    // other: the pack asked for second would overwrite the first one's price.
    for (bool cheapFirst : {true, false}) {
        auto cheapPack = Pack(1, 300), dearPack = Pack(2, 0);
        PuzzlesPackItemModel &cheap = *cheapPack, &dear = *dearPack;
        auto first = settings.GetAndCachePriceInfo(cheapFirst ? cheap : dear);
        auto second = settings.GetAndCachePriceInfo(cheapFirst ? dear : cheap);
        EXPECT_EQ(settings.GetAndCachePriceInfo(cheap)->Price(), 300);
        EXPECT_EQ(settings.GetAndCachePriceInfo(dear)->Price(), 1000);
        EXPECT_EQ(cheap.PriceInfo(), cheapFirst ? first : second) << "kept as the pack's own";
        EXPECT_EQ(settings.puzzlePrice.Price(), 1) << "the template is not touched";
    }
    auto packRecord = Pack(3, 0);
    PuzzlesPackItemModel& pack = *packRecord;
    auto price = settings.GetAndCachePriceInfo<Models::PuzzlePrice>(pack);
    ASSERT_TRUE(price);
    EXPECT_EQ(price->GoodShortCode(), "puzzles_pack");
    EXPECT_EQ(price->AdsMaxCount(), 3);
    EXPECT_EQ(price->CurrencyType(), Models::GameCurrencyType::Coins);
    EXPECT_EQ(price->MaxCount(), 1);
    // The pack already holds its price object, so the new default of 10 comes too late for it.
    Engine::PlayerPrefs::SetInt(Constants::LevelsPackPrice, 10);
    EXPECT_EQ(settings.GetAndCachePriceInfo(pack)->Price(), 1000) << "computed on first use, then kept";

    Models::PuzzleItemModel puzzle(1);
    EXPECT_FALSE(settings.GetAndCachePriceInfo(puzzle)) << "only packs get a price from the list";
}

} // namespace
