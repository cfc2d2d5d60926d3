/*
 * Runs the lifecycle of behaviours: one list holds those the frame loop visits, a second those
 * waiting for Start, a third the delayed calls. Activation leads through Awake to OnEnable and
 * queues Start, and RunUpdates and RunLateUpdates pass over a behaviour until RunStarts has
 * started it. Hooks may create, disable or destroy behaviours while a list is being walked, so the
 * loops go by index, and removal only marks an entry for a later sweep.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {
std::vector<Behaviour*> all; // in creation order; null where destroyed
std::vector<Ref<Behaviour>> pendingStart;
size_t holes = 0;

struct InvokeEntry {
    Ref<Behaviour> owner;
    std::string name;
    float due;
    float rate; // <= 0: once
    std::function<void()> call;
    bool cancelled = false;
};
std::vector<InvokeEntry> invokes;

// Clears a behaviour's entry without searching for it; the list is compacted once a frame.
void Unlist(size_t& index) {
    // Makes a second call harmless. Nulling the slot instead of erasing it keeps the indices of a
    // running loop and of other behaviours valid.
    if (index == SIZE_MAX) return;
    all[index] = nullptr;
    ++holes;
    index = SIZE_MAX;
}
} // namespace

Behaviour::~Behaviour() {
    // Normally Destroying already ran; this covers trees torn down at shutdown.
    if (!destroyedCalled_) {
        // The derived part is already gone at this point, so OnDisable and OnDestroy are not
        // called from here.
        Routines::StopAll(this);
        Unlist(listIndex_);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; Activated reads it when the object becomes
    // active.
    if (!gameObject() || !gameObject()->activeInHierarchy() || destroyRequested()) return;
    if (enabled)
        Lifecycle::Activated(this);
    else
        Lifecycle::Deactivated(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    // Enable sets this flag before OnEnable, so a routine can start there, but not in a first
    // Awake, which runs earlier.
    if (!enabledCalled_) {
        Debug::LogError("Coroutine couldn't be started because '" + name() + "' is inactive or disabled");
        return {};
    }
    return Routines::Start(this, std::move(routine));
}

void Behaviour::Invoke(const std::string& name, float seconds, std::function<void()> call) {
    invokes.push_back(
        {Ref<Behaviour>(this), name, Time::time() + std::max(0.f, seconds), 0, std::move(call)});
}

void Behaviour::InvokeRepeating(const std::string& name, float seconds, float rate,
                                std::function<void()> call) {
    invokes.push_back(
        {Ref<Behaviour>(this), name, Time::time() + std::max(0.f, seconds), rate, std::move(call)});
}

void Behaviour::CancelInvoke(const std::string& name) {
    // Only marks entries, since this may be called from a delayed call while RunInvokes walks the
    // vector; they are erased at the end of that pass.
    for (auto& e : invokes)
        if (e.owner == this && e.name == name) e.cancelled = true;
}

void Behaviour::CancelInvoke() {
    for (auto& e : invokes)
        if (e.owner == this) e.cancelled = true;
}

bool Behaviour::IsInvoking(const std::string& name) const {
    return std::any_of(invokes.begin(), invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner == const_cast<Behaviour*>(this) && e.name == name;
    });
}

bool Behaviour::IsInvoking() const {
    return std::any_of(invokes.begin(), invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner == const_cast<Behaviour*>(this);
    });
}

template <class F> void Lifecycle::Guarded(Behaviour* b, const char* hook, F&& f) {
    // One failing hook is logged and the others still run. Only exceptions derived from
    // std::exception are caught.
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(hook) + " of " + b->name() + " failed: " + e.what());
    }
}

void Lifecycle::Attached(Behaviour* b) {
    b->listIndex_ = all.size();
    all.push_back(b);
    if (b->gameObject()->activeInHierarchy()) Activated(b);
}

void Lifecycle::Activated(Behaviour* b) {
    if (!b->awoken_) {
        // Set before the hook, so an Awake that switches its own object off and on does not run
        // twice.
        b->awoken_ = true;
        Guarded(b, "Awake", [b] { b->Awake(); });
        // Awake may have destroyed the behaviour or deactivated its object; then OnEnable must not
        // follow.
        if (b->destroyRequested() || !b->gameObject()->activeInHierarchy()) return;
    }
    // Read after Awake, so a behaviour that disables itself there never gets this OnEnable.
    if (b->enabled_ && !b->enabledCalled_) Enable(b);
}

void Lifecycle::Deactivated(Behaviour* b) {
    if (b->enabledCalled_) Disable(b);
}

void Lifecycle::Enable(Behaviour* b) {
    b->enabledCalled_ = true;
    Guarded(b, "OnEnable", [b] { b->OnEnable(); });
    // Being disabled and enabled again before Start queues it twice; RunStarts skips the second
    // entry by started_.
    if (!b->started_) pendingStart.emplace_back(b);
}

void Lifecycle::Disable(Behaviour* b) {
    // Lowered first, so OnDisable cannot start a new routine that would outlive the disabling.
    b->enabledCalled_ = false;
    Routines::StopAll(b);
    Guarded(b, "OnDisable", [b] { b->OnDisable(); });
}

void Lifecycle::Destroying(Behaviour* b) {
    if (b->destroyedCalled_) return;
    if (b->enabledCalled_) Disable(b);
    b->destroyedCalled_ = true;
    // A behaviour that never woke gets no OnDestroy.
    if (b->awoken_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
    Routines::StopAll(b);
    // Comes after OnDestroy so that calls scheduled in that hook are dropped too.
    b->CancelInvoke();
    Unlist(b->listIndex_);
}

void Lifecycle::RunStarts() {
    // Starts may enable more behaviours; those start in the same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Behaviour* b = pendingStart[i].get();
        if (!b || b->started_ || !b->enabledCalled_) continue;
        b->started_ = true;
        Guarded(b, "Start", [b] { b->Start(); });
    }
    // One disabled before its Start stays queued and starts in a later pass once it is enabled
    // again.
    std::erase_if(pendingStart, [](const Ref<Behaviour>& r) {
        Behaviour* b = r.get();
        return !b || b->started_;
    });
}

void Lifecycle::RunUpdates() {
    // The count is fixed up front, so behaviours added during the pass wait for the next one. Each
    // slot is read afresh because the vector may have moved or the entry been nulled.
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = all[i];
        if (b && b->enabledCalled_ && b->started_) Guarded(b, "Update", [b] { b->Update(); });
    }
}

void Lifecycle::RunLateUpdates() {
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = all[i];
        if (b && b->enabledCalled_ && b->started_) Guarded(b, "LateUpdate", [b] { b->LateUpdate(); });
    }
}

void Lifecycle::RunInvokes() {
    const float now = Time::time();
    // Calls scheduled by a running call lie beyond this count and wait for the next pass, even
    // with no delay.
    const size_t count = invokes.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes[i].cancelled || invokes[i].due > now) continue;
        Behaviour* owner = invokes[i].owner.get();
        if (!owner || owner->destroyRequested()) {
            invokes[i].cancelled = true;
            continue;
        }
        auto call = invokes[i].call; // the vector may grow while it runs
        // Updated before the call so that a CancelInvoke inside it sticks. The next time is
        // counted from the due time, not from now: due 2.0, rate 0.5 and now 3.1 give one call and
        // a new due time of 2.5, so missed repeats catch up one per pass.
        if (invokes[i].rate > 0)
            invokes[i].due += invokes[i].rate;
        else
            invokes[i].cancelled = true;
        Guarded(owner, "Invoke", call);
    }
    std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void Lifecycle::BroadcastPause(bool paused) {
    const size_t count = all.size(); // behaviours made by a handler hear the next report
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = all[i]; b && b->enabledCalled_)
            Guarded(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

void Lifecycle::BroadcastFocus(bool focused) {
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = all[i]; b && b->enabledCalled_)
            Guarded(b, "OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
}

size_t Lifecycle::BehaviourCount() {
    return all.size() - holes;
}

void Lifecycle::Compact() {
    // Must not run while a loop walks the list, because it shifts entries. The indices are
    // rewritten for Unlist: in A, null, B the last one moves from 2 to 1.
    if (holes == 0) return;
    std::erase(all, nullptr);
    holes = 0;
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->listIndex_ = i;
}

} // namespace Engine
