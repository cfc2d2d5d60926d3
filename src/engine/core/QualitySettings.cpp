/*
 * Holds the frame-rate settings and the loading priority as file-level values behind plain getters
 * and setters. The setters bring the two numbers into range, so readers need no checks of their
 * own.
 */
#include "engine/core/QualitySettings.h"

#include <algorithm>
#include <atomic>

namespace Engine {
namespace {
int vSync = 1;
int targetFps = -1;
std::atomic<ThreadPriority> loadingPriority{ThreadPriority::Normal}; // read by the worker threads
} // namespace

int QualitySettings::vSyncCount() {
    return vSync;
}
void QualitySettings::SetVSyncCount(int count) {
    vSync = std::clamp(count, 0, 4);
}
int QualitySettings::targetFrameRate() {
    return targetFps;
}
void QualitySettings::SetTargetFrameRate(int fps) {
    // Zero and negative rates both become -1, so the stored value is either positive or the one
    // "no limit" mark.
    targetFps = fps > 0 ? fps : -1;
}
void QualitySettings::Reset() {
    vSync = 1;
    targetFps = -1;
    loadingPriority = ThreadPriority::Normal;
}

ThreadPriority Application::backgroundLoadingPriority() {
    return loadingPriority.load();
}
void Application::SetBackgroundLoadingPriority(ThreadPriority priority) {
    loadingPriority = priority;
}
// A higher niceness means less processor time, so Low gives 10 and Normal stays at 0.
int Application::NiceValue(ThreadPriority priority) {
    switch (priority) {
    case ThreadPriority::Low:
        return 10;
    case ThreadPriority::BelowNormal:
        return 5;
    case ThreadPriority::Normal:
    case ThreadPriority::High: // raising above the process needs privileges a game does not have
        return 0;
    }
    return 0;
}

} // namespace Engine
