#pragma once
// Multicast events. Handlers are added with a token, or as a member function of an object so the
// same binding can be removed later. A member-function binding of a view object or component
// (anything derived from Engine::Object) cannot dangle: it is dropped once that object is
// destroyed. A lambda that captures such an object must be removed by its owner (OnDestroy).
// Handlers may add or remove handlers while an event runs; removed ones are not called, added ones
// run from the next raise.
#include "engine/core/Object.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    uint64_t Add(Handler handler) { return Push(std::move(handler), nullptr, {}); }

    template <class C> uint64_t Add(C* object, void (C::*method)(Args...)) {
        if constexpr (std::is_base_of_v<Object, C>) {
            // Called through a weak reference: once the object is gone the binding is skipped and dropped.
            const Ref<C> ref(object);
            return Push(
                [ref, method](Args... a) {
                    if (C* o = ref.get()) (o->*method)(a...);
                },
                object, Key(method), Ref<Object>(object));
        } else {
            return Push([object, method](Args... a) { (object->*method)(a...); }, object, Key(method));
        }
    }
    template <class C> void Remove(C* object, void (C::*method)(Args...)) {
        const auto key = Key(method);
        DropExpired(); // a new object at a destroyed one's address must not match its old bindings
        for (auto& e : entries_)
            if (e.alive && e.object == object && e.method == key) {
                e.alive = false; // one binding per call, like removing a delegate
                break;
            }
        Compact();
    }
    void Remove(uint64_t token) {
        for (auto& e : entries_)
            if (e.token == token) e.alive = false;
        Compact();
    }
    // Removes every handler bound to the object.
    void RemoveAll(const void* object) {
        for (auto& e : entries_)
            if (e.object == object) e.alive = false;
        Compact();
    }
    void Clear() {
        for (auto& e : entries_)
            e.alive = false;
        Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        DropExpired();
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i)
            if (entries_[i].alive && !entries_[i].Expired()) {
                auto handler = entries_[i].handler; // may be removed while it runs
                handler(args...);
            }
        --depth_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_)
            n += e.alive && !e.Expired();
        return n;
    }
    bool empty() const { return Count() == 0; }

private:
    using MethodKey = std::vector<unsigned char>;
    template <class M> static MethodKey Key(M method) {
        MethodKey key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    struct Entry {
        uint64_t token;
        Handler handler;
        const void* object;
        MethodKey method;
        bool alive = true;
        bool owned = false; // bound to a view object or component: dropped once it is gone
        Ref<Object> owner;
        bool Expired() const { return owned && !owner; }
    };
    uint64_t Push(Handler h, const void* object, MethodKey method, Ref<Object> owner = {}) {
        const bool owned = static_cast<bool>(owner);
        entries_.push_back({++lastToken_, std::move(h), object, std::move(method), true, owned, owner});
        return lastToken_;
    }
    void DropExpired() {
        for (auto& e : entries_)
            if (e.Expired()) e.alive = false;
    }
    void Compact() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    }

    std::vector<Entry> entries_;
    uint64_t lastToken_ = 0;
    int depth_ = 0;
};

// A listener list as templates know it: persistent listeners written in the template (a target
// object's named action) and run-time listeners added by code. RemoveAllListeners removes only
// the run-time ones, so a template's wiring survives code that resets its own listeners.
template <class... Args> class UnityEvent {
public:
    struct Persistent {
        std::string targetPath;
        std::string method;
        std::function<void()> action; // resolved when the template is instantiated
    };

    uint64_t AddListener(std::function<void(Args...)> listener) { return runtime_.Add(std::move(listener)); }
    // A member function of an object as a run-time listener (dropped once a view object is gone).
    template <class C> uint64_t AddListener(C* object, void (C::*method)(Args...)) {
        return runtime_.Add(object, method);
    }
    void RemoveListener(uint64_t token) { runtime_.Remove(token); }
    void RemoveListeners(const void* object) { runtime_.RemoveAll(object); } // every binding of it
    void RemoveAllListeners() { runtime_.Clear(); }
    void AddPersistent(Persistent p) { persistent_.push_back(std::move(p)); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    const std::vector<Persistent>& persistent() const { return persistent_; }
    size_t RuntimeCount() const { return runtime_.Count(); }

    void Invoke(Args... args) {
        for (const auto& p : persistent_)
            if (p.action) p.action();
        runtime_.Invoke(args...);
    }

private:
    std::vector<Persistent> persistent_;
    Event<Args...> runtime_;
};

} // namespace Engine
