#pragma once
// Base of the process-wide managers: the first instance becomes the class-wide instance and
// survives scene loads; a later duplicate destroys its own view object at once. Derived classes
// that override Awake call SingletonBehaviour<T>::Awake() first and stop unless IsInstance().
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Kestrim::Utils {

template <class T> class SingletonBehaviour : public Engine::Behaviour {
public:
    static T* instance() { return instance_.get(); }
    bool IsInstance() const { return instance_.get() == static_cast<const T*>(this); }

protected:
    void Awake() override {
        if (T* existing = instance_.get(); existing && existing != static_cast<T*>(this)) {
            Engine::Object::DestroyImmediate(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        gameObject()->DontDestroyOnLoad();
    }
    void OnDestroy() override {
        if (IsInstance()) instance_.reset();
    }

private:
    static inline Engine::Ref<T> instance_;
};

} // namespace Kestrim::Utils
