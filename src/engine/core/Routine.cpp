/*
 * Runs coroutines across frames. Start wraps a routine in a RoutineState and runs it at once up to
 * its first wait; the two resume phases continue it when that wait is met. Each awaiter records in
 * the state which handle is suspended (the leaf) and what it waits for, so a nested routine is
 * resumed directly, not through its parents. States sit in a list for stepping and in a map by id
 * for the weak Coroutine handles.
 */
#include "engine/core/Routine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

struct RoutineState {
    uint64_t id = 0;
    Routine root;
    Behaviour* owner = nullptr;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    float resumeAt = 0;
    int resumeFrame = 0;
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
    bool failed = false;
    // True while the coroutine's code executes. A coroutine may be destroyed only while suspended,
    // so a stop in that time just sets the stopped flag.
    bool running = false;
};

namespace {
std::vector<std::unique_ptr<RoutineState>> states;
std::unordered_map<uint64_t, RoutineState*> byId;
uint64_t nextId = 1;

void RunLeaf(RoutineState* s) {
    s->kind = WaitKind::None;
    s->condition = nullptr;
    s->running = true;
    s->leaf.resume();
    s->running = false;
}

void Finish(RoutineState* s) {
    if (s->owner) s->owner->routineEnded();
    s->owner = nullptr;
    s->root = Routine(); // destroys the coroutine frames
    byId.erase(s->id);
}

// A routine that stops itself is only marked here; whoever called RunLeaf sees the flag afterwards
// and calls Finish.
void StopState(RoutineState* s) {
    if (s->done || s->stopped) return;
    s->stopped = true;
    if (!s->running) Finish(s);
}

// Erasing waits until a phase has ended its walk, because the walks go by index and erasing midway
// would shift the entries.
void Compact() {
    std::erase_if(states, [](const std::unique_ptr<RoutineState>& s) {
        if (!(s->done || s->stopped)) return false;
        if (s->root.valid() || s->owner) Finish(s.get());
        return true;
    });
}

bool Ready(const RoutineState& s, int frame) {
    // Checked before the wait kind, so a condition is not even evaluated in the frame that began
    // the wait.
    if (frame < s.resumeFrame) return false;
    switch (s.kind) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Seconds:
        return Time::time() >= s.resumeAt;
    case WaitKind::SecondsRealtime:
        return Time::unscaledTime() >= s.resumeAt;
    case WaitKind::Until:
        return s.condition();
    case WaitKind::While:
        return !s.condition();
    default:
        return false;
    }
}
} // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine stopped by an unknown exception");
    }
    if (state) state->failed = true;
}

// A nested routine that ends makes its parent the leaf again and passes control straight to it.
// After an exception the parent is not resumed: the whole chain counts as done, and Finish
// destroys it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation && p.state && !p.state->failed) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

// The child shares its parent's state and becomes the leaf, so its waits are recorded where the
// scheduler looks. Returning its handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = handle_;
    return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->kind = kind;
    // A next-frame wait begun in frame 10 may end from frame 11 on, while an end-of-frame wait can
    // end in frame 10 itself.
    s->resumeFrame = Time::frameCount() + (kind == WaitKind::EndOfFrame ? 0 : 1);
    if (kind == WaitKind::Seconds) s->resumeAt = Time::time() + seconds;
    if (kind == WaitKind::SecondsRealtime) s->resumeAt = Time::unscaledTime() + seconds;
    s->condition = std::move(condition);
    // A zero wait still lasts one frame; a timed wait may end in the next frame at the earliest.
}

bool Coroutine::IsRunning() const {
    auto it = byId.find(id_);
    return it != byId.end() && !it->second->done && !it->second->stopped;
}

void Coroutine::await_suspend(Routine::Handle h) const noexcept {
    // The condition holds the id, not a pointer, so it stays valid after the awaited routine's
    // state is freed.
    WaitAwaiter wait{WaitKind::Until, 0, [id = id_] { return !Coroutine(id).IsRunning(); }};
    wait.await_suspend(h);
}

namespace Routines {

Coroutine Start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto state = std::make_unique<RoutineState>();
    RoutineState* s = state.get();
    s->id = nextId++;
    s->owner = owner;
    s->root = std::move(routine);
    s->root.handle().promise().state = s;
    s->leaf = s->root.handle();
    if (owner) owner->routineStarted();
    byId[s->id] = s;
    states.push_back(std::move(state));
    const Coroutine handle(s->id);
    RunLeaf(s);
    // A routine that ended without waiting is finished here, so the returned handle already reads
    // as not running.
    if (s->done || s->stopped) Finish(s);
    return handle;
}

void Stop(Coroutine c) {
    auto it = byId.find(c.id());
    if (it != byId.end()) StopState(it->second);
}

void StopAll(Behaviour* owner) {
    if (!owner || owner->runningRoutineCount() == 0) return;
    for (auto& s : states)
        if (s->owner == owner) StopState(s.get());
}

void ResumeUpdatePhase() {
    const int frame = Time::frameCount();
    // The count is taken first, so routines started during this pass wait for a later one.
    // Indexing is needed because such a start can reallocate the list.
    const size_t count = states.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = states[i].get();
        if (s->done || s->stopped || s->kind == WaitKind::EndOfFrame || s->kind == WaitKind::None) continue;
        if (Ready(*s, frame)) RunLeaf(s);
        if (s->done || s->stopped) Finish(s);
    }
    Compact();
}

void ResumeEndOfFrame() {
    const size_t count = states.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = states[i].get();
        if (s->done || s->stopped || s->kind != WaitKind::EndOfFrame) continue;
        RunLeaf(s);
        if (s->done || s->stopped) Finish(s);
    }
    Compact();
}

size_t RunningCount() {
    return byId.size();
}

void Clear() {
    for (auto& s : states) {
        s->stopped = true;
        Finish(s.get());
    }
    states.clear();
    byId.clear();
}

} // namespace Routines
} // namespace Engine
