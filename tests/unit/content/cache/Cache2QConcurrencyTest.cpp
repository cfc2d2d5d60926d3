/*
 * Runs the cache under several threads at once and checks its bookkeeping after they have joined.
 * The first test tallies every entry that goes in and every one that leaves, then compares the
 * tallies with what is still cached. The second empties the cache in a loop while others fill it.
 * The final checks read the state and the elements in separate calls, so they need all threads to
 * be finished.
 */
#include "CacheTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace {

using QuiltraTest::ExpectConsistent;

// Each entry counts as its key's number modulo 4, so sizes differ but never change.
class SharedCache : public Tamrook::Cache::Cache2Q<int, int> {
public:
    using Cache2Q::Cache2Q;
    // Atomic because EntryRemoved may run on several worker threads at the same time.
    std::atomic<int> evicted{0}, removed{0};

protected:
    int SizeOf(const int& key, const int&) const override { return key % 4; }
    void EntryRemoved(bool wasEvicted, const int&, const int&, const std::optional<int>&) override {
        (wasEvicted ? evicted : removed)++;
        EXPECT_GE(Size(), 0); // callbacks may call back into the cache from any thread
    }
};

// Threads read all keys but put and remove only their own, so every thread knows exactly how
// many entries it added: whatever went in must be cached, removed or evicted at the end.
TEST(Cache2QConcurrency, GetPutRemoveFromFourThreadsLoseNothing) {
    constexpr int kThreads = 4, kKeysPerThread = 300, kOps = 20000;
    SharedCache cache(200);
    std::atomic<int> added{0}, removedByCaller{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t) + 1);
            std::uniform_int_distribution<int> pick(0, kKeysPerThread - 1), action(0, 99);
            for (int i = 0; i < kOps; ++i) {
                // Multiplying by the thread count and adding t gives each thread keys no other one
                // writes: thread 1 owns 1, 5, 9 and so on. With SizeOf, all of a thread's own
                // entries then have size t, so those of thread 0 count as 0.
                const int own = pick(random) * kThreads + t;
                const int what = action(random);
                if (what < 50) {
                    cache.Get(pick(random) * kThreads + static_cast<int>(random() % kThreads));
                } else if (what < 85) {
                    // No other thread puts this key, so after a miss the Put surely adds an entry
                    // and does not replace one. Without that, added would count too much.
                    if (!cache.Get(own)) {
                        cache.Put(own, i);
                        added++;
                    }
                } else if (what < 97) {
                    // An entry that was evicted earlier gives nothing back here and must not be
                    // counted twice.
                    if (cache.Remove(own)) removedByCaller++;
                } else if (what < 99) {
                    EXPECT_LE(cache.GetElements().size(), static_cast<size_t>(kThreads * kKeysPerThread));
                    EXPECT_GE(cache.Size(), 0);
                    EXPECT_GT(cache.MaxSize(), 0);
                } else if (t == 0) {
                    // Only thread 0 resizes, so evictions caused by shrinking mix with the other
                    // threads' work.
                    cache.SetMaxSize(i % 2 == 0 ? 120 : 200);
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(cache.removed.load(), removedByCaller.load());
    // No entry may vanish unreported: if 500 were added, 100 removed and 300 evicted, 100 must
    // still be cached.
    EXPECT_EQ(added.load(), static_cast<int>(cache.GetElements().size()) + cache.removed + cache.evicted);
    EXPECT_GT(cache.evicted.load(), 0);
    EXPECT_LE(cache.Size(), cache.MaxSize());

    const auto state = cache.GetState();
    const auto elements = cache.GetElements();
    int64_t total = 0;
    size_t queued = 0;
    for (const auto* queue : {&state.In, &state.Out, &state.Hot}) {
        for (int key : *queue) {
            EXPECT_TRUE(elements.contains(key));
            total += key % 4;
        }
        queued += queue->size();
    }
    EXPECT_EQ(queued, elements.size());
    EXPECT_EQ(total, cache.Size());
    EXPECT_EQ(state.SizeIn + state.SizeOut + state.SizeHot, total);
}

TEST(Cache2QConcurrency, EvictAllWhileOthersWorkLeavesAConsistentCache) {
    QuiltraTest::RecordingCache cache(64);
    std::atomic<bool> stop{false};
    std::thread evictor([&] {
        while (!stop)
            cache.EvictAll();
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 5000; ++i) {
                // 7 and 150 share no factor, so each worker goes through all 150 keys, and the
                // workers meet on the same ones. That is more than the 64 entries the cache can
                // hold.
                const std::string key = std::to_string((i * 7 + t) % 150);
                cache.Put(key, i);
                cache.Get(key);
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    // Set only after the workers are done, so the evictor competes with them for their whole run.
    stop = true;
    evictor.join();
    ExpectConsistent(cache);
}

} // namespace
