/*
 * Animates values of one to four floats over time. Create stores a tween in a list that owns it
 * and in an index by id; a TweenHandle carries just the id, so calls on a killed tween quietly do
 * nothing. Update, run once per frame, advances the tweens: wait out the delay, read the start
 * value, write the eased value, then loop or finish. Killing only marks a tween and drops it from
 * the index, and Compact frees it later. The list and index are shared without locks, so calls
 * must not overlap between threads.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {
namespace {

// Only the first dims entries of start and end are used. A tween that is complete but not killed
// stays registered and can be played again.
struct TweenData {
    uint64_t id = 0;
    Ref<Object> target;
    int dims = 1;
    Tweens::Getter get;
    Tweens::Setter set;
    std::array<float, 4> start{}, end{};
    float duration = 0, delay = 0, elapsed = 0, delayElapsed = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete, onUpdate;
    bool autoKill = true, unscaled = false, from = false;
    int loops = 1, loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool started = false, playing = true, backwards = false, complete = false, killed = false;
};

// Held by pointer so that a TweenData keeps its address when a callback creates tweens and the
// vector grows; byId and the running update rely on that.
std::vector<std::unique_ptr<TweenData>> tweens;
std::unordered_map<uint64_t, TweenData*> byId;
uint64_t nextId = 1;
bool updating = false; // compaction waits until the frame's pass is over

TweenData* Find(uint64_t id) {
    auto it = byId.find(id);
    return it == byId.end() || it->second->killed ? nullptr : it->second;
}

bool TargetAlive(const TweenData& t) {
    return static_cast<bool>(t.target);
}

// Blends each component: from 10 to 20 with eased at 0.75 gives 17.5. The eased value is not
// clamped, so a curve may overshoot the end.
void Apply(TweenData& t, float progress) {
    const float eased = Evaluate(t.ease, progress);
    std::array<float, 4> v{};
    for (int i = 0; i < t.dims; ++i)
        v[i] = t.start[i] + (t.end[i] - t.start[i]) * eased;
    t.set(v.data());
}

// The start is read when the tween first runs, not when it is created, so it reflects any change
// made during the delay. With From the ends swap: a value now at 5 with end 0 runs from 0 to 5.
void Capture(TweenData& t) {
    t.get(t.start.data());
    if (t.from) std::swap(t.start, t.end);
    t.started = true;
}

// A std::exception is logged and stopped here, so one failing callback does not keep later tweens
// from advancing.
void RunCallback(std::function<void()>& cb) {
    if (!cb) return;
    auto copy = cb; // the callback may kill or change this tween
    try {
        copy();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Tween callback failed: ") + e.what());
    }
}

// The data stays in the list until Compact, because callers further up may still hold a pointer to
// it.
void MarkKilled(TweenData& t) {
    t.killed = true;
    byId.erase(t.id);
}

// The kill comes before the callback, so inside onComplete the handle of an auto-killed tween is
// already inactive.
void Finish(TweenData& t) {
    t.complete = true;
    t.playing = false;
    if (t.autoKill) MarkKilled(t);
    RunCallback(t.onComplete);
}

void Advance(TweenData& t, float dt) {
    if (!t.playing || t.killed) return;
    if (!TargetAlive(t)) {
        MarkKilled(t); // the target is gone: stop without callbacks
        return;
    }
    if (!t.backwards && t.delayElapsed < t.delay) {
        t.delayElapsed += dt;
        if (t.delayElapsed < t.delay) return;
        // Time beyond the delay goes to the animation: with a delay of 0.5, 0.4 already waited and
        // dt 0.2, the tween advances by 0.1.
        dt = t.delayElapsed - t.delay;
    }
    if (!t.started) Capture(t);
    // Playing backwards skips the delay, stops at elapsed 0 and neither counts loops nor calls
    // onComplete.
    if (t.backwards) {
        t.elapsed = std::max(0.f, t.elapsed - dt);
        Apply(t, t.duration > 0 ? t.elapsed / t.duration : 0);
        RunCallback(t.onUpdate);
        if (t.elapsed <= 0) t.playing = false;
        return;
    }
    t.elapsed += dt;
    if (t.elapsed < t.duration) {
        Apply(t, t.elapsed / t.duration);
        RunCallback(t.onUpdate);
        return;
    }
    // Progress is set to exactly 1, so a long frame cannot push past the end.
    Apply(t, 1);
    RunCallback(t.onUpdate);
    // onUpdate may have killed the tween, and then it must not loop or call onComplete.
    if (t.killed) return;
    ++t.loopsDone;
    if (t.loops < 0 || t.loopsDone < t.loops) {
        // The surplus carries into the next loop: with duration 1, elapsed 1.25 continues at 0.25.
        // The check avoids fmod by zero, and one call counts one loop however long dt is.
        t.elapsed = t.duration > 0 ? std::fmod(t.elapsed, t.duration) : 0;
        // Swapping the ends makes the next loop run back, with the easing applied afresh in that
        // direction.
        if (t.loopType == LoopType::Yoyo) std::swap(t.start, t.end);
        return;
    }
    Finish(t);
}

void Compact() {
    std::erase_if(tweens, [](const std::unique_ptr<TweenData>& t) { return t->killed; });
}

// Adapts a typed getter and setter to the float arrays that Create works with. The bytes are
// copied directly, so V must consist of exactly N floats, which the static_assert checks by size.
template <class V, int N>
TweenHandle MakeTyped(Object* target, std::function<V()> get, std::function<void(V)> set, V end,
                      float duration) {
    static_assert(sizeof(V) == N * sizeof(float));
    float e[4] = {};
    std::memcpy(e, &end, sizeof(V));
    return Tweens::Create(
        target, N,
        [get](float* out) {
            const V v = get();
            std::memcpy(out, &v, sizeof(V));
        },
        [set](const float* in) {
            V v;
            std::memcpy(static_cast<void*>(&v), in, sizeof(V));
            set(v);
        },
        e, duration);
}

} // namespace

TweenHandle& TweenHandle::SetDelay(float s) {
    if (auto* t = Find(id_)) t->delay = std::max(0.f, s);
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease e) {
    if (auto* t = Find(id_)) t->ease = e;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> cb) {
    if (auto* t = Find(id_)) t->onComplete = std::move(cb);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> cb) {
    if (auto* t = Find(id_)) t->onUpdate = std::move(cb);
    return *this;
}
TweenHandle& TweenHandle::SetAutoKill(bool k) {
    if (auto* t = Find(id_)) t->autoKill = k;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = Find(id_)) {
        // loops counts total runs, so 0 is treated as 1; a negative count repeats until the tween
        // is killed or completed.
        t->loops = loops == 0 ? 1 : loops;
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto* t = Find(id_)) t->unscaled = unscaledTime;
    return *this;
}
TweenHandle& TweenHandle::From() {
    // Only Capture reads this flag, so it has no effect once the tween has started.
    if (auto* t = Find(id_)) t->from = true;
    return *this;
}

// With complete set, the target jumps to its end value and onComplete runs, but onUpdate does not.
// A tween that has already completed, or whose target is gone, is just removed.
void TweenHandle::Kill(bool complete) {
    TweenData* t = Find(id_);
    if (!t) return;
    if (complete && !t->complete && TargetAlive(*t)) {
        // Needed for From tweens, whose real end value is known only after Capture swaps the ends.
        if (!t->started) Capture(*t);
        Apply(*t, 1);
        MarkKilled(*t);
        RunCallback(t->onComplete);
        return;
    }
    MarkKilled(*t);
}

// Skips any remaining delay and loops. Setting elapsed to the full duration lets PlayBackwards run
// the whole way back if auto-kill is off.
void TweenHandle::Complete() {
    TweenData* t = Find(id_);
    if (!t || t->complete || !TargetAlive(*t)) return;
    if (!t->started) Capture(*t);
    t->elapsed = t->duration;
    t->backwards = false;
    Apply(*t, 1);
    Finish(*t);
}

// The start value captured earlier is kept and not read again, while the delay and loop count
// begin anew. A finished tween can be restarted only if auto-kill was off.
void TweenHandle::Restart() {
    TweenData* t = Find(id_);
    if (!t) return;
    if (t->started) Apply(*t, 0);
    t->elapsed = 0;
    t->delayElapsed = 0;
    t->loopsDone = 0;
    t->complete = false;
    t->backwards = false;
    t->playing = true;
}

void TweenHandle::PlayBackwards() {
    if (TweenData* t = Find(id_)) {
        t->backwards = true;
        t->complete = false;
        t->playing = true;
    }
}

void TweenHandle::PlayForward() {
    // A completed tween ignores this; Restart or PlayBackwards clears the complete flag first.
    if (TweenData* t = Find(id_); t && !t->complete) {
        t->backwards = false;
        t->playing = true;
    }
}

void TweenHandle::Pause() {
    if (TweenData* t = Find(id_)) t->playing = false;
}
void TweenHandle::Play() {
    if (TweenData* t = Find(id_); t && !t->complete) t->playing = true;
}

// Paused tweens, and finished ones kept by SetAutoKill(false), still count as active.
bool TweenHandle::IsActive() const {
    return Find(id_) != nullptr;
}
bool TweenHandle::IsPlaying() const {
    const TweenData* t = Find(id_);
    return t && t->playing;
}
bool TweenHandle::IsComplete() const {
    const TweenData* t = Find(id_);
    return t && t->complete;
}
bool TweenHandle::IsBackwards() const {
    const TweenData* t = Find(id_);
    return t && t->backwards;
}
// Leaves out the delay, and with loops it is the time within the current one.
float TweenHandle::Elapsed() const {
    const TweenData* t = Find(id_);
    return t ? t->elapsed : 0;
}

namespace Tweens {

// The end array must hold at least dims floats, which are copied here. Nothing is read from the
// target yet, and a duration of 0 reaches the end on the first advance after the delay.
TweenHandle Create(Object* target, int dims, Getter get, Setter set, const float* end, float duration) {
    auto t = std::make_unique<TweenData>();
    t->id = nextId++;
    t->target = Ref<Object>(target);
    t->dims = std::clamp(dims, 1, 4);
    t->get = std::move(get);
    t->set = std::move(set);
    for (int i = 0; i < t->dims; ++i)
        t->end[i] = end[i];
    t->duration = std::max(0.f, duration);
    byId[t->id] = t.get();
    const TweenHandle handle(t->id);
    tweens.push_back(std::move(t));
    return handle;
}

TweenHandle To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
               float duration) {
    return MakeTyped<float, 1>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
               float duration) {
    return MakeTyped<Vector2, 2>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
               float duration) {
    return MakeTyped<Vector3, 3>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
               float duration) {
    return MakeTyped<Color, 4>(target, std::move(get), std::move(set), end, duration);
}

// The lambdas keep a raw pointer to the object, as do those of the shortcuts below; Advance checks
// that the target is alive before calling them.
TweenHandle DOMove(GameObject* o, Vector3 world, float duration) {
    return To(o, std::function<Vector3()>([o] { return o->transform().position(); }),
              std::function<void(Vector3)>([o](Vector3 v) { o->transform().SetPosition(v); }), world,
              duration);
}
TweenHandle DOLocalMove(GameObject* o, Vector3 local, float duration) {
    return To(o, std::function<Vector3()>([o] { return o->transform().localPosition(); }),
              std::function<void(Vector3)>([o](Vector3 v) { o->transform().SetLocalPosition(v); }), local,
              duration);
}
TweenHandle DOAnchorPos(GameObject* o, Vector2 anchored, float duration) {
    return To(o, std::function<Vector2()>([o] { return o->transform().anchoredPosition; }),
              std::function<void(Vector2)>([o](Vector2 v) { o->transform().anchoredPosition = v; }), anchored,
              duration);
}
TweenHandle DOScale(GameObject* o, Vector3 scale, float duration) {
    return To(o, std::function<Vector3()>([o] { return o->transform().localScale; }),
              std::function<void(Vector3)>([o](Vector3 v) { o->transform().localScale = v; }), scale,
              duration);
}
TweenHandle DOScale(GameObject* o, float scale, float duration) {
    return DOScale(o, {scale, scale, scale}, duration);
}
TweenHandle DOScaleX(GameObject* o, float x, float duration) {
    return To(o, std::function<float()>([o] { return o->transform().localScale.x; }),
              std::function<void(float)>([o](float v) { o->transform().localScale.x = v; }), x, duration);
}
TweenHandle DOScaleY(GameObject* o, float y, float duration) {
    return To(o, std::function<float()>([o] { return o->transform().localScale.y; }),
              std::function<void(float)>([o](float v) { o->transform().localScale.y = v; }), y, duration);
}
// Blends the plain number, not the shortest turn: from 350 to 10 it goes back through 180.
TweenHandle DOLocalRotate(GameObject* o, float degreesZ, float duration) {
    return To(o, std::function<float()>([o] { return o->transform().localRotation; }),
              std::function<void(float)>([o](float v) { o->transform().localRotation = v; }), degreesZ,
              duration);
}
TweenHandle DOSizeDelta(GameObject* o, Vector2 size, float duration) {
    return To(o, std::function<Vector2()>([o] { return o->transform().sizeDelta; }),
              std::function<void(Vector2)>([o](Vector2 v) { o->transform().sizeDelta = v; }), size, duration);
}

int Kill(const Object* target, bool complete) {
    int count = 0;
    // The count is fixed up front, so tweens started by onComplete callbacks during this call
    // survive it.
    const size_t n = tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData* t = tweens[i].get();
        if (t->killed || t->target.get() != target) continue;
        TweenHandle(t->id).Kill(complete);
        ++count;
    }
    return count;
}

void KillAll(bool complete) {
    const size_t n = tweens.size();
    for (size_t i = 0; i < n; ++i)
        if (!tweens[i]->killed) TweenHandle(tweens[i]->id).Kill(complete);
    // Compacting during Update would shrink the list under its index loop, so there it is left to
    // the end of the pass.
    if (!updating) Compact();
}

// A tween still waiting out its delay counts, but a paused or finished one does not.
bool IsTweening(const Object* target) {
    return std::any_of(tweens.begin(), tweens.end(), [target](const auto& t) {
        return !t->killed && t->playing && t->target.get() == target;
    });
}

int ActiveCount() {
    return static_cast<int>(byId.size());
}

void Update(float deltaTime, float unscaledDeltaTime) {
    const size_t n = tweens.size(); // tweens created by callbacks start next frame
    updating = true;
    for (size_t i = 0; i < n; ++i) {
        // Looked up by index each time, since a callback that adds tweens can reallocate the
        // vector.
        TweenData* t = tweens[i].get();
        Advance(*t, t->unscaled ? unscaledDeltaTime : deltaTime);
    }
    updating = false;
    Compact();
}

} // namespace Tweens
} // namespace Engine
