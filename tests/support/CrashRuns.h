#pragma once
// Journeys killed with SIGKILL at seeded moments: each run's seed draws the request the kill
// replaces and either the frames played before it or (every other seed) the step of the file writes
// after it at which the program kills itself, so the kills spread over the whole journey and also
// fall between any two writes. The
// journey's own checks count only up to the kill (after it the program is gone); a failure names
// the seed, and QUILTRA_CRASH_SEED=<seed> with the run's test name replays it.
#include "support/JourneyGame.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

namespace TestSupport::CrashRuns {

struct KillPoint {
    unsigned seed = 0;
    int request = 0;   // the request the kill replaces (1 is the first)
    int frames = 0;    // played before the kill
    int writeStep = 0; // instead: the step of the writes from there on (4 steps a file)
};

// Run `index`'s seed: QUILTRA_CRASH_SEED (or a fixed base, so CI runs repeat) plus the index.
inline unsigned Seed(int index) {
    const char* base = std::getenv("QUILTRA_CRASH_SEED");
    return (base ? static_cast<unsigned>(std::strtoul(base, nullptr, 10)) : 20270310u) +
           static_cast<unsigned>(index);
}

// A kill somewhere among the journey's `requests` requests: up to a second of play after one, or at
// one of the next sixteen write steps.
inline KillPoint Draw(unsigned seed, int requests) {
    std::mt19937 random(seed);
    KillPoint k{seed, std::uniform_int_distribution<int>(1, requests)(random),
                std::uniform_int_distribution<int>(0, 60)(random), 0};
    if (seed % 2) k = {seed, k.request, 0, std::uniform_int_distribution<int>(1, 16)(random)};
    return k;
}

inline std::string Describe(const KillPoint& k) {
    const std::string when = k.writeStep > 0
                                 ? "at write step " + std::to_string(k.writeStep) + " after request "
                                 : "after " + std::to_string(k.frames) + " frames at request ";
    return "seed " + std::to_string(k.seed) + " (QUILTRA_CRASH_SEED=" + std::to_string(k.seed) +
           " replays it): killed " + when + std::to_string(k.request);
}

// Runs `journey` on `game` with the kill at `point`. The journey's failures before the kill are
// reported; those after it are not. Returns whether the kill happened (a journey shorter than the
// drawn request runs to its end).
inline bool RunKilled(JourneyGame& game, const KillPoint& point,
                      const std::function<void(JourneyGame&)>& journey) {
    testing::TestPartResultArray results;
    int beforeKill = -1;
    game.KillAt(point.request, point.frames, point.writeStep);
    game.onKill = [&] { beforeKill = results.size(); };
    {
        testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        journey(game);
    }
    const int reported = beforeKill < 0 ? results.size() : beforeKill;
    for (int i = 0; i < reported; ++i) {
        const testing::TestPartResult& r = results.GetTestPartResult(i);
        ADD_FAILURE_AT(r.file_name() ? r.file_name() : "?", r.line_number()) << r.message();
    }
    game.onKill = nullptr;
    return beforeKill >= 0;
}

} // namespace TestSupport::CrashRuns
