#pragma once
// The run's frame-rate settings and the priority of background loading. The game sets them at
// start (SetApplicationParams); the frame loop paces a window's frames by the target frame rate
// when the display does not (vSyncCount 0), the window back end applies the vertical sync, and the
// worker threads that read files and decode pictures run at the background-loading priority.
namespace Engine {

enum class ThreadPriority { Low, BelowNormal, Normal, High };

namespace QualitySettings {

int vSyncCount();              // 0: frames do not wait for the display; 1 (default): every vertical blank
void SetVSyncCount(int count); // clamped to 0..4
int targetFrameRate();         // frames a second while vSyncCount is 0; -1 (default): no limit
void SetTargetFrameRate(int fps);
void Reset(); // the defaults

} // namespace QualitySettings

namespace Application {
ThreadPriority backgroundLoadingPriority(); // default Normal
void SetBackgroundLoadingPriority(ThreadPriority priority);
int NiceValue(ThreadPriority priority); // the scheduler's niceness a worker thread takes for it
} // namespace Application

} // namespace Engine
