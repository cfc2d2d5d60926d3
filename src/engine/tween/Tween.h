#pragma once
// The tween manager: values animated over time toward an end value, advanced once per frame.
// A tween belongs to a target object and stops silently when that object is destroyed. It starts
// from the value it finds when its delay has passed; the default easing is OutQuad. Once done it
// is removed, unless SetAutoKill(false) keeps it so that it can be restarted or played backwards.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace Engine {

class GameObject;
enum class LoopType { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& SetAutoKill(bool autoKill);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart); // -1: forever
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& From(); // swaps: starts at the end value and goes back to the current one

    void Kill(bool complete = false); // complete: jump to the end and run the completion first
    void Complete();
    void Restart();       // from the start (the delay again), forward
    void PlayBackwards(); // from where it is back to the start
    void PlayForward();
    void Pause();
    void Play();

    bool IsActive() const; // still known to the manager
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    float Elapsed() const; // seconds into the tween (delay excluded)
    uint64_t id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

private:
    uint64_t id_ = 0;
};

namespace Tweens {
using Getter = std::function<void(float* out)>;
using Setter = std::function<void(const float* value)>;
// The general form: `dims` floats (1 to 4) read and written through the accessors.
TweenHandle Create(Object* target, int dims, Getter get, Setter set, const float* end, float duration);

TweenHandle To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
               float duration);
TweenHandle To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
               float duration);
TweenHandle To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
               float duration);
TweenHandle To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
               float duration);

// Transform tweens (the target is the view object).
TweenHandle DOMove(GameObject* o, Vector3 world, float duration);
TweenHandle DOLocalMove(GameObject* o, Vector3 local, float duration);
TweenHandle DOAnchorPos(GameObject* o, Vector2 anchored, float duration);
TweenHandle DOScale(GameObject* o, Vector3 scale, float duration);
TweenHandle DOScale(GameObject* o, float scale, float duration);
TweenHandle DOScaleX(GameObject* o, float x, float duration);
TweenHandle DOScaleY(GameObject* o, float y, float duration);
TweenHandle DOLocalRotate(GameObject* o, float degreesZ, float duration);
TweenHandle DOSizeDelta(GameObject* o, Vector2 size, float duration);

int Kill(const Object* target, bool complete = false); // every tween of the target; returns how many
void KillAll(bool complete = false);
bool IsTweening(const Object* target);
int ActiveCount();
void Update(float deltaTime, float unscaledDeltaTime); // the frame loop calls it once per frame
} // namespace Tweens

} // namespace Engine
