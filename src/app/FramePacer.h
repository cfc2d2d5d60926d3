#pragma once
// Paces a frame loop to real time (60 frames a second) by sleeping until each frame's moment, for
// headless runs that have nothing to do; switched off, Wait returns at once so that scripted runs
// go as fast as the machine allows.
#include <chrono>
#include <thread>

namespace Kestrim::Pazzim {

class FramePacer {
public:
    explicit FramePacer(bool on) : on_(on), next_(std::chrono::steady_clock::now()) {}

    void Wait() {
        if (!on_) return;
        next_ += kFrame;
        const auto now = std::chrono::steady_clock::now();
        if (next_ < now) next_ = now; // behind (a slow frame): no catching up in a burst
        std::this_thread::sleep_until(next_);
    }

private:
    static constexpr auto kFrame = std::chrono::microseconds(16667);
    bool on_;
    std::chrono::steady_clock::time_point next_;
};

} // namespace Kestrim::Pazzim
