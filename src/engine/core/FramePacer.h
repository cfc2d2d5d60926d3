#pragma once
// Paces a frame loop to a frame rate by sleeping until each frame's moment. Used by the frame loop
// for a window whose frames do not wait for the display, and by start-up for headless runs that
// have nothing to do; a slow frame is not caught up in a burst.
#include <chrono>
#include <thread>

namespace Engine {

class FramePacer {
public:
    static constexpr int HeadlessFramesPerSecond = 60; // virtual time runs 1/60 s per frame

    void Wait(int framesPerSecond) {
        if (framesPerSecond <= 0) return;
        const auto now = std::chrono::steady_clock::now();
        next_ += std::chrono::microseconds(1000000 / framesPerSecond);
        if (next_ < now) next_ = now; // behind (a slow frame, or the first): no catching up
        std::this_thread::sleep_until(next_);
    }

private:
    std::chrono::steady_clock::time_point next_{};
};

} // namespace Engine
