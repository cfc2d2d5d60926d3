#pragma once
// Pointer events as the UI event system delivers them. A behaviour receives an event by also
// deriving from the matching handler interface; the event goes to the nearest object, from the
// hit graphic up through its parents, that has an enabled handler of that kind.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine::UI {

// What a pointer hit: the topmost graphic under it.
struct RaycastResult {
    Ref<GameObject> gameObject; // null when nothing was hit
    Vector2 worldPosition;      // canvas units
    Vector2 screenPosition;     // screen pixels, y down
    int depth = 0;              // drawing order of the hit graphic (higher is on top)
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// One pointer's state, passed to every handler for that pointer. Handlers may change
// useDragThreshold (in OnInitializePotentialDrag) or clear pointerDrag to refuse a drag.
class PointerEventData {
public:
    int pointerId = 0;           // mouse: 0; touches: finger id + 1
    Vector2 position;            // canvas units, y up
    Vector2 delta;               // canvas units since the previous event of this pointer
    Vector2 screenPosition;      // screen pixels, y down
    Vector2 screenDelta;         // screen pixels since the previous event
    Vector2 pressPosition;       // canvas units where the pointer went down
    Vector2 pressScreenPosition; // screen pixels where the pointer went down
    Vector2 scrollDelta;         // wheel movement (scroll events only)
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // object under the pointer now
    Ref<GameObject> pointerPress;    // object that took the down event (or the click target)
    Ref<GameObject> rawPointerPress; // object hit when the pointer went down
    Ref<GameObject> pointerDrag;     // object that takes drag events
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace Engine::UI
