#include "content/records/PuzzleIdentity.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "support/PlayerFixture.h"

using Engine::PlayerPrefs;
using Kestrim::Pazzim::Models::PuzzleItemModel;
using Kestrim::Pazzim::Models::PuzzlesPackItemModel;

namespace {

class RecordsTest : public PlayerFixture {};

TEST_F(RecordsTest, IdentityAndPathRules) {
    PuzzlesPackItemModel main(0), cats(12);
    cats.name = "Cats";
    PuzzleItemModel inCats(7), inMain(9), bonus(4), event(3);
    inCats.SetPackIdentity(cats);
    inMain.SetPackIdentity(main);
    bonus.SetBonusIdentity();
    event.SetEventIdentity("2024-03-07");
    EXPECT_EQ(inCats.uid, "pp12p7");
    EXPECT_EQ(inCats.path, "collections/cats/cats7");
    EXPECT_EQ(inCats.pack, 12);
    EXPECT_FALSE(inCats.IsMainPuzzle);
    EXPECT_EQ(inMain.uid, "pp0p9");
    EXPECT_EQ(inMain.path, "sort/sort9");
    EXPECT_TRUE(inMain.IsMainPuzzle);
    EXPECT_EQ(bonus.uid, "bonus4");
    EXPECT_EQ(bonus.path, "collections/bonus/bonus4");
    EXPECT_TRUE(bonus.IsBonusPuzzle);
    EXPECT_EQ(bonus.pack, 0);
    EXPECT_EQ(event.uid, "event_2024-03-07_3");
    EXPECT_EQ(event.path, "sort/sort3");
    EXPECT_EQ(Kestrim::Pazzim::Models::PuzzleIdentity::PackPath("Wild ANIMALS", 1),
              "collections/wild animals/wild animals1");
}

TEST_F(RecordsTest, PackOwnership) {
    PuzzlesPackItemModel free(1), coins(2), ads(3);
    coins.IsFree = false;
    ads.IsFree = false;
    ads.ForAds = true;
    EXPECT_TRUE(free.IsPurchased()) << "free and not an advert pack";
    EXPECT_FALSE(coins.IsPurchased());
    EXPECT_FALSE(ads.IsPurchased());
    PuzzlesPackItemModel freeAds(4);
    freeAds.ForAds = true;
    EXPECT_FALSE(freeAds.IsPurchased()) << "an advert pack counts only once its flag is set";
    int changes = 0;
    ads.AddChangedEvent([&] { ++changes; });
    ads.Purchase();
    ads.Purchase();
    EXPECT_TRUE(ads.IsPurchased());
    EXPECT_EQ(changes, 1) << "a second Purchase raises nothing";
    EXPECT_TRUE(PuzzlesPackItemModel(0).IsMainPack());
}

TEST_F(RecordsTest, AdsCounterIsStoredAtOnce) {
    PuzzlesPackItemModel pack(3);
    EXPECT_EQ(pack.AdsCounter(), 0);
    pack.SetAdsCounter(2);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("ads_pack_counter_3"), 2);
    EXPECT_EQ(pack.AdsCounter(), 2);
}

} // namespace
