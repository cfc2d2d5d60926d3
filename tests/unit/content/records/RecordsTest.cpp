/*
 * Checks how a puzzle gets its identifiers and when a pack counts as owned. Items start from a
 * bare number, and one identity call then fills in the uid, the path and the flags, which are
 * compared as exact strings. Pack names are lower-cased on their way into a path, so the letter
 * table and the path checks test one rule from two sides. The advert counter takes another route,
 * through PlayerPrefs, and is read back after a restart.
 */
#include "common/Constants.h"
#include "content/records/InvariantCase.h"
#include "content/records/PuzzleIdentity.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "support/PlayerFixture.h"

using Engine::PlayerPrefs;
using Kestrim::Pazzim::Models::PuzzleItemModel;
using Kestrim::Pazzim::Models::PuzzlesPackItemModel;

namespace {

class RecordsTest : public PlayerFixture {};

TEST_F(RecordsTest, IdentityAndPathRules) {
    // Pack 0 is the main pack: its puzzles use the sort folder, so it needs no name here. Other
    // packs build the path from their lower-cased name, as with puzzle 7 of pack 12, which gives
    // "pp12p7" and "collections/cats/cats7".
    PuzzlesPackItemModel main(0), cats(12);
    cats.name = "Cats";
    PuzzleItemModel inCats(7), inMain(9), bonus(4), event(3);
    inCats.SetPackIdentity(cats);
    inMain.SetPackIdentity(main);
    bonus.SetBonusIdentity();
    // An event puzzle takes its path from the main folder, so event 3 has the path that main
    // puzzle 3 would have. Only the uid, which carries the date, tells them apart.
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

// Every letter is lower-cased on its own, so paths and keys of packs named in any script match
// what the content generator wrote.
TEST_F(RecordsTest, InvariantLowerCaseMapsEveryLetter) {
    using Kestrim::Pazzim::Models::ToLowerInvariant;
    // A hex escape swallows every hex digit after it, so a new row must not put 0-9 or a-f
    // straight after an escaped byte; split the literal there.
    const std::pair<const char*, const char*> cases[] = {
        {"Cats", "cats"},
        {"\xC3\x84pfel", "\xC3\xA4pfel"},                         // Äpfel
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},               // ÉTÉ
        {"\xD0\x9A\xD0\x9E\xD0\xA2", "\xD0\xBA\xD0\xBE\xD1\x82"}, // КОТ
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91\xCE\xA3",
         "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1\xCF\x83"},         // ΣΟΦΙΑΣ: no final form
        {"\xC4\xB0stanbul", "istanbul"},                              // İ: one letter, not two
        {"\xE1\xBA\x9E", "\xC3\x9F"},                                 // capital sharp s
        {"\xE6\xBC\xA2\xE5\xAD\x97 2", "\xE6\xBC\xA2\xE5\xAD\x97 2"}, // no case: as is
        {"Bad\xFF", "bad\xFF"},                                       // not UTF-8: kept
    };
    for (const auto& [name, lower] : cases)
        EXPECT_EQ(ToLowerInvariant(name), lower) << name;
    PuzzlesPackItemModel pack(5);
    pack.name = "\xC3\x84pfel";
    PuzzleItemModel puzzle(3);
    puzzle.SetPackIdentity(pack);
    EXPECT_EQ(puzzle.path, "collections/\xC3\xA4pfel/\xC3\xA4pfel3");
}

TEST_F(RecordsTest, PackOwnership) {
    PuzzlesPackItemModel free(1), coins(2), ads(3);
    coins.IsFree = false;
    ads.IsFree = false;
    ads.ForAds = true;
    EXPECT_TRUE(free.IsPurchased()) << "free and not an advert pack";
    EXPECT_FALSE(coins.IsPurchased());
    EXPECT_FALSE(ads.IsPurchased());
    // The pack is free by default, so this shows that the advert flag outweighs the free one.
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
    // No save call comes before the restart, so the value survives only if SetAdsCounter stored it
    // itself. The key ends in the pack's number, which keeps the counters of different packs
    // apart.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("ads_pack_counter_3"), 2);
    EXPECT_EQ(pack.AdsCounter(), 2);
}

} // namespace
