#pragma once
// Frame time. The frame loop advances it once per frame: by real elapsed time in the window
// back end, by a fixed step in the headless one (and whenever a test sets a fixed step).
namespace Engine::Time {

float time();      // scaled seconds since start, at the start of this frame
float deltaTime(); // scaled seconds of this frame
float unscaledTime();
float unscaledDeltaTime();
float realtimeSinceStartup(); // unscaled seconds since start (frame-based, like unscaledTime)
int frameCount();             // frames begun so far
float timeScale();
void SetTimeScale(float scale);

void SetFixedStep(float seconds); // 0: real elapsed time
float fixedStep();
void Advance(float realSeconds); // called by the frame loop at the start of a frame
void Reset();                    // back to zero (tests)

} // namespace Engine::Time
