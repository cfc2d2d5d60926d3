/*
 * Drives the program frame by frame on a replaceable back end, and converts between screen pixels
 * and canvas units. Run repeats Step until a quit is requested, then runs the quit hooks and
 * returns the stored exit code. Step measures elapsed time, takes in events, advances the game,
 * draws, and cleans up before the frame hooks run. The canvas scale is refreshed in each frame
 * before input is handled, and both coordinate conversions depend on it.
 */
#include "engine/core/Engine.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FramePacer.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/Input.h"
#include "engine/core/MainThread.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include <ctime>
#include <map>
#include <vector>

namespace Engine::Loop {
namespace {
std::unique_ptr<Backend> current;
Hook inputDispatcher, layoutPass;
std::map<int, Hook> frameHooks;
std::vector<Hook> quitHooks;
int nextHook = 1;
int exitCode = 0;
double lastSeconds = -1;
Vector2 reference{1080, 1920};
float scale = 0.5f;
FramePacer windowPacer;
double firstFrameCpu = 0;

// A window whose frames do not wait for the display keeps to the target frame rate.
void PaceWindowFrame() {
    if (!current || current->headless() || QualitySettings::vSyncCount() > 0) return;
    windowPacer.Wait(QualitySettings::targetFrameRate());
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
} // namespace

double FirstFrameCpuSeconds() {
    return firstFrameCpu;
}
void ForgetFirstFrame() {
    firstFrameCpu = 0;
}

void SetBackend(std::unique_ptr<Backend> backend) {
    current = std::move(backend);
    // A negative value marks that no frame has been timed yet. Without the reset, the next frame
    // would subtract a reading of the old back end's clock from one of the new.
    lastSeconds = -1;
    UpdateCanvasSize();
}
Backend* backend() {
    return current.get();
}
void SetExitCode(int code) {
    exitCode = code;
}
void SetInputDispatcher(Hook dispatch) {
    inputDispatcher = std::move(dispatch);
}
void SetLayoutPass(Hook layout) {
    layoutPass = std::move(layout);
}

int AddFrameHook(Hook hook) {
    frameHooks[nextHook] = std::move(hook);
    return nextHook++;
}
void RemoveFrameHook(int token) {
    frameHooks.erase(token);
}
void AddQuitHook(Hook hook) {
    quitHooks.push_back(std::move(hook));
}
void RunQuitHooks() {
    // Moving the list out first means a repeated call does not run the same hooks again, and a
    // hook may add another without disturbing this loop.
    auto hooks = std::move(quitHooks);
    quitHooks.clear();
    for (auto& h : hooks)
        h();
}

void SetReferenceResolution(Vector2 r) {
    reference = r;
    UpdateCanvasSize();
}
Vector2 referenceResolution() {
    return reference;
}

void UpdateCanvasSize() {
    // The canvas keeps the reference size along the tighter screen axis and grows along the
    // other, so nothing authored for the reference is ever cut off.
    const Vector2 screen = current ? current->ScreenSize() : reference;
    // A screen without area keeps the last scale, which avoids a zero scale and the divisions by
    // it.
    if (screen.x <= 0 || screen.y <= 0) return;
    // With a 1080 x 1920 reference, a 1536 x 2048 screen gives min(1.42, 1.07) = 1.07, so the
    // canvas is 1440 x 1920: the height matches and the width grows.
    scale = std::min(screen.x / reference.x, screen.y / reference.y);
    Canvas::SetSize({screen.x / scale, screen.y / scale});
}

float CanvasScale() {
    return scale;
}

Vector2 ScreenToCanvas(Vector2 s) {
    const Vector2 screen = current ? current->ScreenSize() : reference * scale;
    // The y axis is flipped before scaling, so the top edge of the screen maps to the full canvas
    // height.
    return {s.x / scale, (screen.y - s.y) / scale};
}

Vector2 CanvasToScreen(Vector2 c) {
    const Vector2 screen = current ? current->ScreenSize() : reference * scale;
    return {c.x * scale, screen.y - c.y * scale};
}

void Step() {
    MainThread::MarkMain();
    const double cpuAtStart = FrameTimes::ThreadCpuMs();
    const double now = current ? current->Seconds() : 0;
    const double real = lastSeconds < 0 ? 0 : now - lastSeconds;
    lastSeconds = now;
    Time::Advance(static_cast<float>(real));

    MainThread::Drain();
    // A closed back end only requests the quit; the rest of this frame still runs, and Run stops
    // before the next.
    if (current && !current->PumpEvents()) Application::Quit();
    UpdateCanvasSize();
    Input::BeginFrame();
    Application::DeliverLifecycleReports();
    SceneManager::Tick();

    Lifecycle::RunStarts();
    if (inputDispatcher) inputDispatcher();
    Lifecycle::RunUpdates();
    Routines::ResumeUpdatePhase();
    Lifecycle::RunInvokes();
    Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    Lifecycle::RunLateUpdates();

    if (layoutPass) layoutPass();
    if (current) {
        current->Render();
        // Zero doubles as "not measured yet", which is why ForgetFirstFrame can simply store it.
        if (firstFrameCpu == 0) firstFrameCpu = ProcessCpuSeconds();
    }
    Routines::ResumeEndOfFrame();
    ObjectRegistry::FlushDestroyed(Time::time());
    Lifecycle::Compact();
    // The frame's own work: the driver's checks and the pacing wait come after.
    FrameTimes::Record(FrameTimes::ThreadCpuMs() - cpuAtStart);

    auto hooks = frameHooks; // a hook may remove itself
    // The lookup skips a hook that an earlier one removed during this pass; hooks added now wait
    // for the next frame.
    for (auto& [token, hook] : hooks)
        if (frameHooks.count(token)) hook();
    PaceWindowFrame();
}

int Run(const std::function<void()>& betweenFrames) {
    while (!Application::QuitRequested()) {
        Step();
        if (betweenFrames) betweenFrames();
    }
    RunQuitHooks();
    return exitCode;
}

} // namespace Engine::Loop
