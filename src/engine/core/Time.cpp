/*
 * Keeps one scaled and one unscaled clock, both moved only by Advance, so every reader within a
 * frame sees the same time.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine::Time {
namespace {
float scaled = 0, delta = 0, unscaled = 0, unscaledDelta = 0, scale = 1, step = 0;
int frames = 0;
} // namespace

float time() {
    return scaled;
}
float deltaTime() {
    return delta;
}
float unscaledTime() {
    return unscaled;
}
float unscaledDeltaTime() {
    return unscaledDelta;
}
float realtimeSinceStartup() {
    return unscaled;
}
int frameCount() {
    return frames;
}
float timeScale() {
    return scale;
}
void SetTimeScale(float s) {
    scale = std::max(0.f, s);
}
void SetFixedStep(float seconds) {
    step = std::max(0.f, seconds);
}
float fixedStep() {
    return step;
}

void Advance(float realSeconds) {
    // A long stall (debugger, window drag) must not make every timer fire at once.
    unscaledDelta = step > 0 ? step : std::clamp(realSeconds, 0.f, 0.25f);
    // A stall of 2 seconds counts as 0.25, and at a scale of 0.5 the scaled clock moves by 0.125.
    delta = unscaledDelta * scale;
    unscaled += unscaledDelta;
    scaled += delta;
    ++frames;
}

// The fixed step is kept.
void Reset() {
    scaled = delta = unscaled = unscaledDelta = 0;
    scale = 1;
    frames = 0;
}

} // namespace Engine::Time
