#pragma once
// Base of the single-instance managers (docs/architecture.md, "Managers"). The first instance to
// wake becomes the class-wide instance and its object survives scene loads; a later duplicate
// destroys its own object at once, before any hook of the derived class runs. Derived classes do
// their own waking and tearing down in OnInstanceAwake and OnInstanceDestroy, which run for the
// class-wide instance only. instance() reads null once that object is destroyed.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Kestrim::Utils {

template <class T> class SingletonBehaviour : public Engine::Behaviour {
public:
    static T* instance() { return instance_.get(); }
    bool IsInstance() const { return instance_.get() == static_cast<const T*>(this); }

protected:
    // Runs once, on the class-wide instance, in its Awake.
    virtual void OnInstanceAwake() {}
    // Runs once, on the class-wide instance, when it is destroyed (before instance() reads null).
    virtual void OnInstanceDestroy() {}

    void Awake() final {
        if (T* existing = instance_.get(); existing && existing != static_cast<T*>(this)) {
            Engine::Object::DestroyImmediate(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        gameObject()->DontDestroyOnLoad();
        OnInstanceAwake();
    }
    void OnDestroy() final {
        if (!IsInstance()) return;
        OnInstanceDestroy();
        instance_.reset();
    }

private:
    static inline Engine::Ref<T> instance_;
};

} // namespace Kestrim::Utils
