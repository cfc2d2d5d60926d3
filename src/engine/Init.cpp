/*
 * Gives ProcessState a list of named reset actions for the engine's process-wide state and hands
 * the frame loop its back end. The list is built once, behind a function-local static, while the
 * back end is replaced on every call. Each action looks up its target when it runs, so registering
 * one captures no object.
 */
#include "engine/Init.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/Input.h"
#include "engine/core/ProcessState.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace Engine {
namespace {
void ListEngineState() {
    // The view tree first: objects tear down while everything they use still stands.
    ProcessState::Add("Engine: view tree (every object, surviving ones too)",
                      [] { SceneManager::DestroyAll(); });
    ProcessState::Add("Engine: routines", [] { Routines::Clear(); });
    ProcessState::Add("Engine: tweens", [] { Tweens::KillAll(); });
    ProcessState::Add("Engine: frame time and fixed step", [] { Time::Reset(); });
    ProcessState::Add("Engine: raw input queue", [] { Input::Clear(); });
    // Reset is followed by explicit assignments, so a changed enabled flag or drag threshold
    // returns to its default too.
    ProcessState::Add("Engine: event system pointers and settings", [] {
        UI::EventSystem& events = UI::EventSystem::current();
        events.Reset();
        events.enabled = true;
        events.pixelDragThreshold = UI::EventSystem::kDefaultDragThreshold;
    });
    ProcessState::Add("Engine: quit request", [] { Application::ResetQuit(); });
    ProcessState::Add("Engine: pause and focus (running, focused, nothing queued)",
                      [] { Application::ResetLifecycle(); });
    ProcessState::Add("Engine: frame-rate settings and background-loading priority",
                      [] { QualitySettings::Reset(); });
    ProcessState::Add("Engine: CPU time of the first drawn frame", [] { Loop::ForgetFirstFrame(); });
    ProcessState::Add("Engine: frame CPU times recorded", [] { FrameTimes::Reset(); });
    ProcessState::Add("Engine: glyph atlas pages", [] { Fonts::Atlas::Clear(); });
    ProcessState::Add("Engine: renderer switches (static layer, occlusion culling)", [] {
        Render::Renderer::SetStaticLayerEnabled(true);
        Render::Renderer::SetOcclusionCullingEnabled(true);
    });
    ProcessState::Add("Engine: clock (system time)", [] { Clock::UseSystemClock(); });
    // A value-initialised DeviceProfile overwrites the whole profile, so a field added later is
    // covered without changing this entry.
    ProcessState::Add("Engine: device profile (the desktop defaults)",
                      [] { Device::Profile() = DeviceProfile{}; });
    ProcessState::Add("Engine: open asset archives and parsed templates", [] {
        AssetBundle::UnloadAll();
        Resources::ClearTemplateCache();
        Resources::ForgetPendingUnload();
    });
    // Unsaved values are dropped; the next read loads the writable folder's file.
    ProcessState::Add("Engine: stored preferences", [] { PlayerPrefs::Reload(); });
}
} // namespace

void Init(std::unique_ptr<Backend> backend) {
    // The initialiser runs on the first call only; repeating it would add every entry to the list
    // again. If it throws, the static stays uninitialised and the next call tries again from the
    // top.
    static const bool once = [] {
        UI::RegisterWidgets();
        UI::EventSystem::Install();
        ListEngineState();
        return true;
    }();
    (void)once;
    // Kept outside the guard so that a later call can swap the back end; ownership passes to the
    // loop.
    Loop::SetBackend(std::move(backend));
}

} // namespace Engine
