#pragma once
// The frame loop on a back end (engine/backend/Backend.h). One frame: time, main-thread queue, input,
// pause and focus reports, scene loads, Start, input dispatch, Update, routines, delayed calls,
// tweens, LateUpdate, drawing, end-of-frame routines, destroys (the main thread's CPU time up to
// here is the frame's, engine/core/FrameTimes.h), the frame hooks (the automation driver's
// checks), then, in a window whose frames do not wait for the display, the wait that keeps to the
// target frame rate.
#include "engine/backend/Backend.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
namespace Loop {
void SetBackend(std::unique_ptr<Backend> backend);
Backend* backend();
void Step(); // runs one frame
// Runs frames until quit, calling betweenFrames after each (a pacer, say); returns the exit code.
int Run(const std::function<void()>& betweenFrames = {});
void SetExitCode(int code);
// CPU time of the whole process (every thread, from launch) when a back end first drew a frame;
// 0 before that. ForgetFirstFrame makes the next drawn frame count as the first.
double FirstFrameCpuSeconds();
void ForgetFirstFrame();

// Hooks the UI layer and the driver plug in.
using Hook = std::function<void()>;
void SetInputDispatcher(Hook dispatch); // turns this frame's raw input into UI events
void SetLayoutPass(Hook layout);        // before drawing: layout groups and the like
int AddFrameHook(Hook hook);            // after each frame
void RemoveFrameHook(int token);
void AddQuitHook(Hook hook); // once, when the loop ends (saving preferences, ...)
void RunQuitHooks();

// Converts between screen pixels (y down) and canvas units (y up).
Vector2 ScreenToCanvas(Vector2 screen);
Vector2 CanvasToScreen(Vector2 canvas);
float CanvasScale();                            // screen pixels per canvas unit
void SetReferenceResolution(Vector2 reference); // phone 1080 x 1920, tablet 1536 x 2048
Vector2 referenceResolution();
void UpdateCanvasSize(); // recomputes the canvas from the screen size and the reference
} // namespace Loop

} // namespace Engine
