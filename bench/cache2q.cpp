// The two-queue memory cache against a plain LRU cache of the same budget: operations per second
// for a get-then-put-on-miss mix (one and four threads sharing a cache), and hit ratios on a Zipf
// trace, alone and with long scans of one-time keys mixed in (the case two queues exist for).
#include "content/cache/Cache2Q.h"
#include "PlainLruCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <vector>

namespace {

constexpr int kBudget = 1000;     // entries
constexpr int kKeys = 20000;      // distinct keys of the Zipf part
constexpr double kZipfSkew = 0.9; // typical of picture and web requests
constexpr int kTraceLength = 1 << 18;
constexpr int kScanEvery = 20000; // Zipf requests between two scans
constexpr int kScanLength = 2 * kBudget;
constexpr int kScanKeyBase = 1 << 24; // scan keys never repeat and never meet Zipf keys

struct Request {
    int key;
    bool scan;
};

// Zipf requests, with a scan after every scanEvery of them (0: no scans).
std::vector<Request> ZipfTrace(int scanEvery) {
    std::vector<double> cumulative(kKeys);
    double sum = 0;
    for (int rank = 0; rank < kKeys; ++rank)
        cumulative[rank] = sum += 1.0 / std::pow(rank + 1, kZipfSkew);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> uniform(0, sum);
    std::vector<int> shuffled(kKeys); // popularity is not tied to key order
    for (int i = 0; i < kKeys; ++i)
        shuffled[i] = i;
    std::shuffle(shuffled.begin(), shuffled.end(), random);

    std::vector<Request> trace;
    trace.reserve(kTraceLength + (scanEvery > 0 ? kTraceLength / scanEvery * kScanLength : 0));
    int nextScanKey = kScanKeyBase;
    for (int i = 0; i < kTraceLength; ++i) {
        if (scanEvery > 0 && i > 0 && i % scanEvery == 0)
            for (int s = 0; s < kScanLength; ++s)
                trace.push_back({nextScanKey++, true});
        const auto rank =
            std::lower_bound(cumulative.begin(), cumulative.end(), uniform(random)) - cumulative.begin();
        trace.push_back({shuffled[std::min<std::ptrdiff_t>(rank, kKeys - 1)], false});
    }
    return trace;
}

const std::vector<Request>& Trace(int scanEvery) {
    static std::mutex mutex;
    static std::map<int, std::vector<Request>> traces;
    std::lock_guard lock(mutex);
    auto it = traces.find(scanEvery);
    if (it == traces.end()) it = traces.emplace(scanEvery, ZipfTrace(scanEvery)).first;
    return it->second;
}

using TwoQueue = Tamrook::Cache::Cache2Q<int, int>;
using Lru = PlainLruCache<int, int>;

// Reads a key and, on a miss, stores it as a loader in front of the cache would.
template <class Cache> bool Request1(Cache& cache, int key) {
    if (cache.Get(key)) return true;
    cache.Put(key, key);
    return false;
}

template <class Cache> void BM_Throughput(benchmark::State& state) {
    static Cache cache(kBudget); // shared by the benchmark's threads
    const auto& trace = Trace(0);
    size_t position = static_cast<size_t>(state.thread_index()) * trace.size() / 4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Request1(cache, trace[position].key));
        if (++position == trace.size()) position = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

template <class Cache> void BM_HitRatio(benchmark::State& state) {
    const auto& trace = Trace(static_cast<int>(state.range(0)));
    int64_t hits = 0, zipfHits = 0, zipfRequests = 0;
    for (auto _ : state) {
        Cache cache(kBudget);
        hits = zipfHits = zipfRequests = 0;
        for (const Request& request : trace) {
            const bool hit = Request1(cache, request.key);
            hits += hit;
            if (!request.scan) {
                zipfHits += hit;
                ++zipfRequests;
            }
        }
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(trace.size());
    state.counters["zipf_hit_ratio"] = static_cast<double>(zipfHits) / static_cast<double>(zipfRequests);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trace.size()));
}

BENCHMARK(BM_Throughput<TwoQueue>)->Name("Throughput/Cache2Q")->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_Throughput<Lru>)->Name("Throughput/PlainLru")->Threads(1)->Threads(4)->UseRealTime();
// scan_every: Zipf requests between two scans, 0 for none.
void HitRatioArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("scan_every")->Arg(0)->Arg(20000)->Arg(4000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_HitRatio<TwoQueue>)->Name("HitRatio/Cache2Q")->Apply(HitRatioArgs);
BENCHMARK(BM_HitRatio<Lru>)->Name("HitRatio/PlainLru")->Apply(HitRatioArgs);

} // namespace
