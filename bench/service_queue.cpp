// The main-thread queue of outside-service callbacks: appending and draining a frame's worth of
// callbacks, alone and with four threads appending while the main thread drains.
#include "services/ads/AdUtils.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>
#include <vector>

namespace {
using Tamrook::Ads::AdUtils;

void BM_AppendAndDrain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            AdUtils::CallEventInMainThread([&ran] { ++ran; });
        AdUtils::UpdateThreadStack();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendAndDrain)->Arg(1)->Arg(16)->Arg(1000);

// Four threads append 2,000 callbacks each while the main thread drains until all have run.
void BM_FourThreadsAppendWhileDraining(benchmark::State& state) {
    constexpr int threads = 4, each = 2000;
    for (auto _ : state) {
        std::atomic<int> ran{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&ran] {
                for (int i = 0; i < each; ++i)
                    AdUtils::CallEventInMainThread([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
            });
        while (ran.load() < threads * each)
            AdUtils::UpdateThreadStack();
        for (auto& w : workers)
            w.join();
    }
    state.SetItemsProcessed(state.iterations() * threads * each);
}
BENCHMARK(BM_FourThreadsAppendWhileDraining)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
