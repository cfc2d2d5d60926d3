#pragma once
// Runs the main-thread queue until a condition holds or a time limit passes, for tests that
// wait on background work without the frame loop.
#include "engine/core/MainThread.h"

#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport {

inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Engine::MainThread::Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace TestSupport
