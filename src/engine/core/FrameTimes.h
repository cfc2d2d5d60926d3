#pragma once
// The CPU time the main thread spends on each frame, kept as a histogram (10 µs steps up to
// 100 ms, longer frames in the top step with the longest kept exactly) so a session of any length
// costs the same memory and no frame allocates: its median, 99th percentile and longest frame.
#include <array>
#include <cstdint>

namespace Engine::FrameTimes {

struct Summary {
    uint64_t frames = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0, meanMs = 0;
};

void Record(double milliseconds);
Summary Read();
void Reset(); // forgets every frame recorded so far

// The main thread's CPU time so far, in milliseconds (what one frame costs is the difference).
double ThreadCpuMs();

} // namespace Engine::FrameTimes
