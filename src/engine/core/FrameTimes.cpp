#include "engine/core/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Engine::FrameTimes {
namespace {
constexpr double kStepMs = 0.01;
constexpr size_t kSteps = 10000; // 100 ms

struct Histogram {
    std::array<uint32_t, kSteps + 1> counts{}; // the last: 100 ms and longer
    uint64_t frames = 0;
    double totalMs = 0, maxMs = 0;
};
Histogram recorded;

// The upper edge of the step holding the frame at that rank (0-based, rank < frames).
double AtRank(uint64_t rank) {
    uint64_t seen = 0;
    for (size_t i = 0; i <= kSteps; ++i) {
        seen += recorded.counts[i];
        if (seen > rank) return i == kSteps ? recorded.maxMs : std::min(recorded.maxMs, (i + 1) * kStepMs);
    }
    return recorded.maxMs;
}
} // namespace

void Record(double ms) {
    ms = std::max(0.0, ms);
    ++recorded.counts[std::min(kSteps, static_cast<size_t>(ms / kStepMs))];
    ++recorded.frames;
    recorded.totalMs += ms;
    recorded.maxMs = std::max(recorded.maxMs, ms);
}

Summary Read() {
    Summary s;
    s.frames = recorded.frames;
    if (s.frames == 0) return s;
    // Nearest rank: the smallest frame time at least that share of frames do not exceed.
    const auto rank = [&](double share) {
        return static_cast<uint64_t>(std::ceil(share * static_cast<double>(s.frames))) - 1;
    };
    s.p50Ms = AtRank(rank(0.5));
    s.p99Ms = AtRank(rank(0.99));
    s.maxMs = recorded.maxMs;
    s.meanMs = recorded.totalMs / static_cast<double>(s.frames);
    return s;
}

void Reset() {
    recorded = Histogram{};
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

} // namespace Engine::FrameTimes
