#pragma once
// Turns each frame's raw pointer samples into pointer events on view objects: the topmost hit
// graphic (respecting raycasters, canvas groups, raycast targets and alpha hit tests) receives
// down, up and click; a pointer that moves past the drag threshold begins a drag on the nearest
// drag handler. Mouse and touches are pointers alike; the automation driver's taps and drags go
// through the same samples.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RenderOrder.h"

#include <functional>
#include <map>

namespace Engine::UI {

class EventSystem {
public:
    static EventSystem& current();

    static constexpr float kDefaultDragThreshold = 10;
    float pixelDragThreshold = kDefaultDragThreshold; // screen pixels
    bool enabled = true;                              // false: raw input is dropped, no events are sent

    void Process(); // once per frame (the frame loop's input hook)
    RaycastResult Raycast(Vector2 screen);
    // Whether a pointer (any when -1) is over a hit graphic.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }
    const PointerEventData* pointer(int id) const;
    void Reset(); // forgets every pointer (tests, scene changes)
    // Mouse-wheel movement, sent as a scroll event to what lies under the mouse next frame.
    void QueueScroll(Vector2 delta) { scroll_ += delta; }

    // Installs Process as the frame loop's input hook and the layout pass.
    static void Install();

private:
    void Press(PointerEventData& e);
    void Move(PointerEventData& e);
    void Release(PointerEventData& e, bool cancelled);
    void UpdateEnter(PointerEventData& e, GameObject* hit);

    RenderOrder order_;   // what a raycast can hit, topmost last
    int orderFrame_ = -1; // the frame order_ was gathered in
    std::map<int, PointerEventData> pointers_;
    std::map<int, bool> pressed_;
    Ref<GameObject> selected_;
    Vector2 scroll_;
};

// Sends an event to the nearest object from `start` upwards with an enabled handler of type T;
// returns that object (null when none handled it).
template <class T> GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(T*)>& call);
// The object that would handle T for a hit on `start`, without sending anything.
template <class T> GameObject* GetEventHandler(GameObject* start);

// The template component that switches event processing on and off with its own enabled flag.
class EventSystemComponent : public Behaviour {
protected:
    void OnEnable() override { EventSystem::current().enabled = true; }
    void OnDisable() override { EventSystem::current().enabled = false; }
};

template <class T> GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        for (const auto& c : o->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && b->isActiveAndEnabled() && !b->destroyRequested() && dynamic_cast<T*>(c.get())) return o;
        }
    return nullptr;
}

template <class T> GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(T*)>& call) {
    GameObject* target = GetEventHandler<T>(start);
    if (!target) return nullptr;
    Ref<GameObject> alive(target);
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<T*>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.get(); // a handler may destroy others (or its object) while we run
        auto* b = dynamic_cast<Behaviour*>(c);
        if (c && b && b->isActiveAndEnabled() && !c->destroyRequested()) call(dynamic_cast<T*>(c));
    }
    return alive.get();
}

} // namespace Engine::UI
