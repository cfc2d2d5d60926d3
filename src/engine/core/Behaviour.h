#pragma once
// A component with a lifecycle. The engine calls, in this order: Awake (once, when first active),
// OnEnable (each time it becomes enabled and active), Start (once, before its first Update),
// Update and LateUpdate (every frame while enabled and active), OnDisable, OnDestroy (once).
// OnApplicationPause and OnApplicationFocus reach every enabled behaviour when the application is
// paused or resumed, or loses or regains focus (Application::ReportPause, ReportFocus).
// Its routines stop when it is disabled or destroyed; its delayed calls stop when destroyed.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledCalled_; }

    // Routines.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine) { Routines::Stop(routine); }
    void StopAllCoroutines() { Routines::StopAll(this); }

    // Delayed calls by name; two requests of one name schedule two calls.
    void Invoke(const std::string& name, float seconds, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float seconds, float rate, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    // Bookkeeping for the routine scheduler.
    void routineStarted() { ++routines_; }
    void routineEnded() { --routines_; }
    int runningRoutineCount() const { return routines_; }

protected:
    Behaviour() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend struct Lifecycle;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyedCalled_ = false;
    int routines_ = 0;
    size_t listIndex_ = SIZE_MAX; // its place in the frame loop's list; SIZE_MAX when not listed
};

// The engine's side of behaviour lifecycles; the view tree and the frame loop call these.
struct Lifecycle {
    static void Attached(Behaviour* b);
    static void Activated(Behaviour* b);   // its object became active in hierarchy
    static void Deactivated(Behaviour* b); // its object stopped being active in hierarchy
    static void Destroying(Behaviour* b);  // before it is removed
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunInvokes();
    static void BroadcastPause(bool paused);
    static void BroadcastFocus(bool focused);
    static size_t BehaviourCount();
    static void Compact();

private:
    static void Enable(Behaviour* b);
    static void Disable(Behaviour* b);
    template <class F> static void Guarded(Behaviour* b, const char* hook, F&& f);
};

} // namespace Engine
