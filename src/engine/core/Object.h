#pragma once
// Base of everything that lives in the view tree (view objects and their components) and the
// weak reference to it. A reference is a slot index plus a generation, so a reference to a
// destroyed object reads as gone instead of dangling.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    bool destroyRequested() const { return destroyRequested_; }

    // Destroyed at the end of the current frame (or after a delay in seconds).
    static void Destroy(Object* object, float delaySeconds = 0);
    // Destroyed now; only for code that owns the moment (tests, shutdown, duplicate managers).
    static void DestroyImmediate(Object* object);

protected:
    Object();
    // Called when a destroy request is carried out; the view object and components override it.
    virtual void DestroyNow() = 0;
    // Releases the slot early, so every reference reads as gone from now on.
    void Unregister();

private:
    friend struct ObjectRegistry;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool destroyRequested_ = false;
};

// The table of live objects by slot.
struct ObjectRegistry {
    static Object* Lookup(uint32_t slot, uint32_t generation);
    static size_t LiveCount();
    // Carries out destroy requests whose time has come; the frame loop calls it at frame end.
    static void FlushDestroyed(float now);
    // Keeps a removed object alive until the end of the frame, so callers up the stack that
    // still hold a raw pointer never see freed memory.
    static void Bury(std::unique_ptr<Object> object);
    static void FreeBuried();
};

// A weak reference to an object of type T (or derived). Reads as null once the object is gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = static_cast<const Object*>(object)->slot();
            generation_ = static_cast<const Object*>(object)->generation();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        Object* o = ObjectRegistry::Lookup(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { slot_ = generation_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace Engine
