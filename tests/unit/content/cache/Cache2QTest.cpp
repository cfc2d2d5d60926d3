/*
 * Pins down how the cache spreads entries over its In, Out and Hot queues. New entries fill In,
 * then Out, then Hot; once all are full, a new entry pushes the oldest In entry to Out, and a read
 * in Out promotes to Hot. The tests fill a cache of known budgets, act on it, then compare the
 * queues and the recorded removals. Later tests cover resizing, callbacks into the cache, rejected
 * input and sizes that change after an entry is stored.
 */
#include "CacheTestSupport.h"

#include "content/cache/Cache2Q.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using QuiltraTest::ExpectConsistent;
using QuiltraTest::ExpectFailure;
using QuiltraTest::RecordingCache;
using QuiltraTest::Removal;
using Keys = std::vector<std::string>;
using Tamrook::Cache::Cache2Q;

// Each list runs from the entry that leaves first to the one that leaves last, so the order
// matters as much as the content. The consistency check rides along with each comparison.
void ExpectQueues(const RecordingCache& cache, const Keys& in, const Keys& out, const Keys& hot) {
    const auto state = cache.GetState();
    EXPECT_EQ(state.In, in);
    EXPECT_EQ(state.Out, out);
    EXPECT_EQ(state.Hot, hot);
    ExpectConsistent(cache);
}

void PutAll(RecordingCache& cache, const Keys& keys, int value = 1) {
    for (const auto& key : keys)
        cache.Put(key, value);
}

struct Budgets {
    int maxSize, in, out, hot;
};

TEST(Cache2QBudgets, SplitsAQuarterForInTwiceThatForOutAndTheRestForHot) {
    // The quarter is cut to a whole number and Hot takes what remains: 10 gives 2, then 4, then 10
    // - 2 - 4 = 4. Below 4 the quarter is 0, so everything belongs to Hot. In single precision
    // 16777219 rounds to 16777220, whose quarter is 4194305; whole-number division would give
    // 4194304.
    const Budgets cases[] = {
        {1, 0, 0, 1},
        {3, 0, 0, 3},
        {4, 1, 2, 1},
        {7, 1, 2, 4},
        {10, 2, 4, 4},
        {100, 25, 50, 25},
        {16777219, 4194305, 8388610, 4194304}, // the quarter is taken in single precision
        {INT_MAX, 536870912, 1073741824, 536870911},
    };
    for (const auto& c : cases) {
        RecordingCache cache(c.maxSize);
        const auto state = cache.GetState();
        EXPECT_EQ(state.MaxSizeIn, c.in) << c.maxSize;
        EXPECT_EQ(state.MaxSizeOut, c.out) << c.maxSize;
        EXPECT_EQ(state.MaxSizeHot, c.hot) << c.maxSize;
        EXPECT_EQ(cache.MaxSize(), c.maxSize);
        EXPECT_EQ(cache.Size(), 0);
    }
}

TEST(Cache2QBudgets, ConstructorRejectsSizesBelowOne) {
    for (const int maxSize : {0, -1, INT_MIN}) {
        ExpectFailure<std::out_of_range>([&] { RecordingCache cache(maxSize); },
                                         "Size was out of range. Must be non-negative and more than zero.\r\n"
                                         "Parameter name: maxSize");
    }
}

TEST(Cache2QPlacement, FillsInThenOutThenHotAndDemotesTheOldestInEntry) {
    RecordingCache cache(4); // budgets 1, 2, 1
    PutAll(cache, {"A", "B", "C", "D"});
    ExpectQueues(cache, {"A"}, {"B", "C"}, {"D"});
    EXPECT_TRUE(cache.removals.empty());

    // All queues are full, so A moves from In to Out, and Out drops its oldest entry, B, to make
    // room. A is still cached, so only B is reported.
    cache.Put("E", 5);
    ExpectQueues(cache, {"E"}, {"C", "A"}, {"D"});
    EXPECT_EQ(cache.removals, (std::vector<Removal>{{true, "B", 1}}));
    EXPECT_FALSE(cache.Get("B"));
    EXPECT_EQ(cache.Get("E"), 5);
    EXPECT_EQ(cache.Size(), 4);
}

TEST(Cache2QPlacement, DemotionDropsAsManyOutEntriesAsItNeeds) {
    RecordingCache cache(20, true); // budgets 5, 10, 5; sized by value
    // A fills In, and B, C and D take 9 of Out's 10. H, with 5, fits in neither and lands in Hot.
    for (auto [key, value] : {std::pair{"A", 5}, {"B", 3}, {"C", 3}, {"D", 3}, {"H", 5}})
        cache.Put(key, value);
    ExpectQueues(cache, {"A"}, {"B", "C", "D"}, {"H"});

    // Out would hold 9 + 5 = 14. Dropping B leaves 11, still over 10, and dropping C leaves 8.
    cache.Put("E", 2); // A (5) needs room in Out: B and C both go
    ExpectQueues(cache, {"E"}, {"D", "A"}, {"H"});
    EXPECT_EQ(cache.removals, (std::vector<Removal>{{true, "B", 3}, {true, "C", 3}}));

    RecordingCache single(8, true); // budgets 2, 4, 2
    for (auto [key, value] : {std::pair{"A", 2}, {"B", 4}, {"H", 2}})
        single.Put(key, value);
    single.Put("E", 1); // the only Out entry goes too
    ExpectQueues(single, {"E"}, {"A"}, {"H"});
    EXPECT_EQ(single.removals, (std::vector<Removal>{{true, "B", 4}}));
}

TEST(Cache2QPromotion, ReadsInInNeverPromoteAndOneReadInOutDoes) {
    RecordingCache cache(10); // budgets 2, 4, 4
    PutAll(cache, {"A", "B", "C"});
    // Reads in In change neither the queue nor the order, however many there are.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache.Get("A"), 1);
    ExpectQueues(cache, {"A", "B"}, {"C"}, {});

    EXPECT_EQ(cache.Get("C"), 1);
    ExpectQueues(cache, {"A", "B"}, {}, {"C"});
    EXPECT_FALSE(cache.Get("missing"));
    ExpectQueues(cache, {"A", "B"}, {}, {"C"});
}

TEST(Cache2QPromotion, HotIsLeastRecentlyUsedFirst) {
    RecordingCache cache(10); // budgets 2, 4, 4
    // k1 and k2 fill In, k3 to k6 fill Out. The reads below promote all four of the latter, and
    // the second read of k3 moves it behind k5 within Hot.
    PutAll(cache, {"k1", "k2", "k3", "k4", "k5", "k6"});
    for (const char* key : {"k3", "k4", "k5", "k3", "k6"})
        cache.Get(key);
    ExpectQueues(cache, {"k1", "k2"}, {}, {"k4", "k5", "k3", "k6"});

    cache.Put("k7", 7); // In is full, Out has room
    cache.Get("k7");    // promotion overfills Hot: its least recently used entry goes
    ExpectQueues(cache, {"k1", "k2"}, {}, {"k5", "k3", "k6", "k7"});
    EXPECT_EQ(cache.removals, (std::vector<Removal>{{true, "k4", 1}}));
}

TEST(Cache2QPromotion, PromotionLargerThanHotEvictsThePromotedEntryToo) {
    RecordingCache cache(22, true); // budgets 5, 10, 7
    cache.Put("A", 5);
    cache.Put("B", 8);
    // B was too large for In but fitted in Out. In Hot its 8 exceeds the budget of 7, and trimming
    // ends only once the queue fits, so B itself goes.
    EXPECT_EQ(cache.Get("B"), 8); // the value is still returned
    ExpectQueues(cache, {"A"}, {}, {});
    EXPECT_EQ(cache.removals, (std::vector<Removal>{{true, "B", 8}}));
}

TEST(Cache2QReplace, KeepsQueueAndPlaceAndAdjustsOnlyTheSizes) {
    RecordingCache cache(20, true); // budgets 5, 10, 5
    for (auto [key, value] : {std::pair{"A", 2}, {"B", 3}, {"C", 4}, {"D", 1}, {"E", 2}})
        cache.Put(key, value);
    // Both reads promote, so the replacements below meet an entry in each of the three queues.
    cache.Get("D");
    cache.Get("E");
    ExpectQueues(cache, {"A", "B"}, {"C"}, {"D", "E"});

    EXPECT_EQ(cache.Put("A", 4), 4);
    cache.Put("C", 1);
    cache.Put("D", 3); // not made the most recently used either
    ExpectQueues(cache, {"A", "B"}, {"C"}, {"D", "E"});
    // In now holds 4 + 3 = 7, Out holds 1 and Hot 3 + 2 = 5. Replacing a value does not trim, so
    // nothing is demoted or evicted here.
    const auto state = cache.GetState();
    EXPECT_EQ(state.SizeIn, 7); // over its budget of 5 until the next trim
    EXPECT_EQ(state.SizeOut, 1);
    EXPECT_EQ(state.SizeHot, 5);
    EXPECT_EQ(cache.Get("A"), 4);
    EXPECT_TRUE(cache.removals.empty());
}

TEST(Cache2QOversize, EntryLargerThanInGoesToHotAndEvictsOlderHotEntries) {
    RecordingCache cache(22, true); // budgets 5, 10, 7
    for (auto [key, value] : {std::pair{"A", 5}, {"B", 5}, {"C", 5}, {"D", 3}, {"E", 3}})
        cache.Put(key, value);
    ExpectQueues(cache, {"A"}, {"B", "C"}, {"D", "E"});

    // F is larger than In's whole budget of 5 and goes straight to Hot, leaving In and Out as they
    // are. Hot would hold 3 + 3 + 6 = 12, so D and then E are dropped to get back under 7.
    cache.Put("F", 6);
    ExpectQueues(cache, {"A"}, {"B", "C"}, {"F"});
    EXPECT_EQ(cache.removals, (std::vector<Removal>{{true, "D", 3}, {true, "E", 3}}));

    cache.Put("G", 8); // larger than Hot's whole budget: it empties Hot and leaves too
    ExpectQueues(cache, {"A"}, {"B", "C"}, {});
    EXPECT_EQ(cache.removals.back(), (Removal{true, "G", 8}));
    EXPECT_FALSE(cache.Get("G"));
}

TEST(Cache2QRemove, TakesTheEntryOutOfWhicheverQueueHoldsIt) {
    RecordingCache cache(4);
    PutAll(cache, {"A", "B", "C", "D"}, 9);
    // A sits in In, B in Out and D in Hot, so each queue is tried once. A removal asked for by the
    // caller is reported with evicted set to false.
    for (const char* key : {"A", "B", "D"})
        EXPECT_EQ(cache.Remove(key), 9);
    ExpectQueues(cache, {}, {"C"}, {});
    EXPECT_EQ(cache.removals, (std::vector<Removal>{{false, "A", 9}, {false, "B", 9}, {false, "D", 9}}));
    EXPECT_EQ(cache.Size(), 1);

    EXPECT_FALSE(cache.Remove("A"));
    EXPECT_EQ(cache.removals.size(), 3u);
}

TEST(Cache2QEvictAll, EmptiesWithoutReportingAndStaysUsable) {
    RecordingCache cache(4);
    PutAll(cache, {"A", "B", "C", "D"});
    // EntryRemoved does not run for these entries, so code that counts on it to release something
    // learns nothing of them.
    cache.EvictAll();
    ExpectQueues(cache, {}, {}, {});
    EXPECT_EQ(cache.Size(), 0);
    EXPECT_TRUE(cache.removals.empty());
    cache.Put("A", 2);
    ExpectQueues(cache, {"A"}, {}, {});
}

TEST(Cache2QSetMaxSize, ReadmitsEntriesUnderTheNewBudgets) {
    RecordingCache cache(100);
    // Budgets are 25, 50 and 25 with each entry counting as 1, so k0 to k24 go to In, k25 to k74
    // to Out and the rest to Hot.
    for (int i = 0; i < 100; ++i)
        cache.Put("k" + std::to_string(i), i);
    for (int i = 80; i < 90; ++i)
        cache.Get("k" + std::to_string(i)); // hot already: no move
    ASSERT_EQ(cache.Size(), 100);

    // The new budgets are 2, 4 and 4, and the ten kept entries fill them exactly. The other 90
    // must each be reported.
    cache.SetMaxSize(10);
    EXPECT_EQ(cache.MaxSize(), 10);
    EXPECT_EQ(cache.Size(), 10);
    const auto state = cache.GetState();
    EXPECT_EQ(state.In.size(), 2u);
    EXPECT_EQ(state.Out.size(), 4u);
    EXPECT_EQ(state.Hot.size(), 4u);
    ExpectConsistent(cache);
    ASSERT_EQ(cache.removals.size(), 90u);
    for (const auto& removal : cache.removals) {
        EXPECT_TRUE(removal.evicted);
        EXPECT_FALSE(cache.GetElements().contains(removal.key));
        // Key and value were stored with the same number, so a report that pairs a key with
        // another entry's value shows up here.
        EXPECT_EQ(removal.key, "k" + std::to_string(removal.value));
    }

    const auto kept = cache.GetElements();
    // Growing evicts nothing. Only the cached elements are compared, since entries may change
    // queue under the new budgets.
    cache.SetMaxSize(1000);
    EXPECT_EQ(cache.GetElements(), kept);
    EXPECT_EQ(cache.removals.size(), 90u);
    ExpectConsistent(cache);
}

TEST(Cache2QLock, EntryRemovedMayCallBackIntoTheCache) {
    RecordingCache cache(4);
    PutAll(cache, {"A", "B", "C", "D"});
    // The callback reads the very key being reported and must miss, so the entry has to be out of
    // the cache before EntryRemoved runs.
    cache.onRemoved = [&](const Removal& removal) { EXPECT_FALSE(cache.Get(removal.key)); };
    cache.Put("E", 1); // drops B inside the demotion
    cache.Get("C");    // promotion drops D from Hot
    // A was demoted to Out when E arrived, so this removal takes it from there.
    cache.Remove("A");
    EXPECT_EQ(cache.removals, (std::vector<Removal>{{true, "B", 1}, {true, "D", 1}, {false, "A", 1}}));
    ExpectQueues(cache, {"E"}, {}, {"C"});
}

// Keys and values that can be missing.
using PointerCache = Cache2Q<std::shared_ptr<const std::string>, std::shared_ptr<int>>;

void ExpectInvalidArgument(const std::function<void()>& call, const std::string& message) {
    ExpectFailure<std::invalid_argument>(call, message);
}

TEST(Cache2QFailures, MissingKeysAndValuesAreRejected) {
    PointerCache cache(10);
    const auto key = std::make_shared<const std::string>("pic");
    const auto value = std::make_shared<int>(3);
    ExpectInvalidArgument([&] { cache.Get(nullptr); }, "'key' can't be null.");
    ExpectInvalidArgument([&] { cache.Put(nullptr, value); }, "'key' can't be null.");
    ExpectInvalidArgument([&] { cache.Remove(nullptr); }, "'key' can't be null.");
    ExpectInvalidArgument([&] { cache.Put(key, nullptr); }, "'value' can't be null.");
    // The null checks come before any change, so the failed calls leave no entry and no size
    // behind.
    EXPECT_EQ(cache.Size(), 0);

    EXPECT_EQ(cache.Put(key, value), value);
    EXPECT_EQ(cache.Get(key), value);
    EXPECT_EQ(cache.Get(std::make_shared<const std::string>("pic")), nullptr); // keyed by pointer
    EXPECT_EQ(cache.Remove(key), value);
    EXPECT_EQ(cache.Get(key), nullptr);
}

TEST(Cache2QFailures, NegativeSizeIsRejectedAndNothingIsStored) {
    RecordingCache cache(20, true);
    // The value serves as the size here, and the message names the entry as key=value.
    ExpectInvalidArgument([&] { cache.Put("pic", -3); }, "Negative size: pic=-3");
    EXPECT_TRUE(cache.GetElements().empty());
    EXPECT_EQ(cache.Size(), 0);

    cache.Put("pic", 2);
    // A refused replacement must leave the old value and its size in place.
    ExpectInvalidArgument([&] { cache.Put("pic", -1); }, "Negative size: pic=-1");
    EXPECT_EQ(cache.Get("pic"), 2);
    EXPECT_EQ(cache.Size(), 2);
}

// Sizes looked up by key in a table the test changes behind the cache's back.
class DriftingCache : public Cache2Q<std::string, int> {
public:
    using Cache2Q::Cache2Q;
    std::map<std::string, int> sizes;

protected:
    // The at call throws for a key that is not in the table, so a test has to list each key before
    // putting it.
    int SizeOf(const std::string& key, const int&) const override { return sizes.at(key); }
};

TEST(Cache2QFailures, InconsistentHotSizesAreReportedAndReleaseTheLock) {
    struct Case {
        int driftedSizeOfA;
        const char* why;
    };
    // Hot counts A and B as 2, and C raises that to 4, over the budget of 3. In the first case
    // evicting A takes off 5 and leaves -1. In the second, A and B take off 0 and C takes off 2,
    // so 2 remains with no entry left.
    for (const Case c : {Case{5, "hot size below zero"}, Case{0, "hot empty with a size left"}}) {
        DriftingCache cache(3); // budgets 0, 0, 3: everything goes to Hot
        cache.sizes = {{"A", 1}, {"B", 1}, {"C", 2}};
        cache.Put("A", 1);
        cache.Put("B", 1);
        cache.sizes["A"] = c.driftedSizeOfA;
        if (c.driftedSizeOfA == 0) cache.sizes["B"] = 0;
        SCOPED_TRACE(c.why);
        ExpectFailure<std::runtime_error>([&] { cache.Put("C", 1); },
                                          "DriftingCache.SizeOf() is reporting inconsistent results!");
        // Size is called from another thread because a lock left held would block that one even if
        // its holder could take it again.
        auto other = std::async(std::launch::async, [&] { return cache.Size(); });
        EXPECT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
}

} // namespace
