/*
 * Keeps one state record per pointer across frames and turns raw samples into enter, exit, press,
 * drag, release and click events. Process drives it: each sample updates the record's position and
 * deltas, is raycast against the frame's drawing order, and then goes to Press, Move or Release by
 * phase. Press chooses the press and drag targets that Move and Release later rely on, and Release
 * clears them. Events go to the nearest handler at or above the hit object, so a hit on a child
 * can reach its parent.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

EventSystem& EventSystem::current() {
    static EventSystem system;
    return system;
}

void EventSystem::Install() {
    // The hook looks up the shared system on each call and holds no state of its own.
    Loop::SetInputDispatcher([] { current().Process(); });
    Loop::SetLayoutPass([] { Layout::RunPass(); });
    // What the driver reports as an object's text: an entry field's text, else a label's.
    Driver::SetTextReader([](GameObject* o) -> std::optional<std::string> {
        if (auto* field = o->GetComponent<InputField>()) return field->text();
        if (auto* label = o->GetComponent<Text>()) return label->text();
        return std::nullopt;
    });
}

void EventSystem::Reset() {
    pointers_.clear();
    pressed_.clear();
    selected_.reset();
    // Frame -1 matches no gathered frame, so the next raycast collects the order again. The
    // enabled flag and the drag threshold keep their values.
    orderFrame_ = -1;
}

const PointerEventData* EventSystem::pointer(int id) const {
    auto it = pointers_.find(id);
    // The pointer refers into the map: it holds until that entry is erased, which for a touch
    // happens when the finger lifts, or until Reset.
    return it == pointers_.end() ? nullptr : &it->second;
}

RaycastResult EventSystem::Raycast(Vector2 screen) {
    // The drawing order is gathered once per frame, by the first raycast that needs it: a frame
    // without pointer input costs nothing here.
    if (orderFrame_ != Time::frameCount()) {
        order_.Collect();
        orderFrame_ = Time::frameCount();
    }
    RaycastResult result;
    result.screenPosition = screen;
    result.worldPosition = Loop::ScreenToCanvas(screen);
    const auto& graphics = order_.graphics();
    // Walks from the last drawn graphic to the first, so the topmost one wins. The cheap checks
    // come first; the graphic's own location test runs only for points inside both its clip and
    // its rectangle.
    for (size_t i = graphics.size(); i-- > 0;) {
        const DrawnGraphic& d = graphics[i];
        // The order may have been gathered earlier in the frame, so a graphic can have been
        // destroyed since.
        if (!d.hittable || !d.graphic || d.graphic->destroyRequested()) continue;
        if (d.clip && !d.clip->Contains(result.worldPosition)) continue;
        if (!d.graphic->ContainsWorldPoint(result.worldPosition)) continue;
        if (!d.graphic->IsRaycastLocationValid(result.worldPosition)) continue;
        result.gameObject = d.graphic->gameObject();
        result.depth = static_cast<int>(i);
        return result;
    }
    // A miss still carries the screen and world positions, but no object.
    return result;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Uses the hit stored with each pointer instead of casting again, so the answer is as old as
    // that pointer's last raycast.
    for (const auto& [id, e] : pointers_)
        if ((pointerId < 0 || id == pointerId) && e.pointerCurrentRaycast.isValid()) return true;
    return false;
}

void EventSystem::Process() {
    if (!enabled) return;
    for (const PointerSample& s : Input::pointerSamples()) {
        // Creates the record on the pointer's first sample. Later samples find the previous
        // position in it, which the deltas below need.
        PointerEventData& e = pointers_[s.id];
        e.pointerId = s.id;
        e.Reset();
        const Vector2 canvas = Loop::ScreenToCanvas(s.screen);
        e.screenDelta = s.screen - e.screenPosition;
        e.delta = canvas - e.position;
        // A new press has no meaningful previous position: a finger landing far from the last one
        // would otherwise report a large jump.
        if (s.phase == PointerPhase::Down) e.screenDelta = e.delta = {0, 0};
        e.screenPosition = s.screen;
        e.position = canvas;
        e.pointerCurrentRaycast = Raycast(s.screen);
        switch (s.phase) {
        case PointerPhase::Down:
            UpdateEnter(e, e.pointerCurrentRaycast.gameObject.get());
            Press(e);
            break;
        case PointerPhase::Move:
            UpdateEnter(e, e.pointerCurrentRaycast.gameObject.get());
            Move(e);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            // The last sample may also have moved, so the drag gets its final position before it
            // ends.
            Move(e);
            Release(e, s.phase == PointerPhase::Cancel);
            if (s.id != 0) { // a lifted finger leaves; the mouse stays where it is
                UpdateEnter(e, nullptr);
                // Must come last in this branch, since e refers to the erased entry.
                pointers_.erase(s.id);
            }
            break;
        }
    }
    if (scroll_ != Vector2{0, 0}) {
        PointerEventData& e = pointers_[0];
        e.scrollDelta = scroll_;
        // Cleared before the handlers run, so movement queued by a handler waits for the next
        // Process and is not lost.
        scroll_ = {0, 0};
        e.pointerCurrentRaycast = Raycast(Input::mousePosition());
        ExecuteHierarchy<IScrollHandler>(e.pointerCurrentRaycast.gameObject.get(),
                                         [&](IScrollHandler* h) { h->OnScroll(e); });
        e.scrollDelta = {0, 0};
    }
}

void EventSystem::UpdateEnter(PointerEventData& e, GameObject* hit) {
    GameObject* old = e.pointerEnter.get();
    // The comparison is between hit objects, not handlers: moving between two children of one
    // handler sends that handler an exit and then an enter.
    if (old == hit) return;
    if (old) ExecuteHierarchy<IPointerExitHandler>(old, [&](IPointerExitHandler* h) { h->OnPointerExit(e); });
    e.pointerEnter = hit;
    if (hit)
        ExecuteHierarchy<IPointerEnterHandler>(hit, [&](IPointerEnterHandler* h) { h->OnPointerEnter(e); });
}

void EventSystem::Press(PointerEventData& e) {
    pressed_[e.pointerId] = true;
    e.eligibleForClick = true;
    e.dragging = false;
    // Set before the potential-drag event below is sent, so a change made by its handler still
    // stands when Move reads it.
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pressScreenPosition = e.screenPosition;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    GameObject* hit = e.pointerCurrentRaycast.gameObject.get();
    e.rawPointerPress = hit;
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
    // With no press handler in the chain, the object that would take the click becomes the press
    // target, so a click-only object can still be matched in Release.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    const float now = Time::unscaledTime();
    if (pressed && pressed == e.pointerPress.get() && now - e.clickTime < 0.3f)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    selected_ = pressed; // a press anywhere else takes the selection away (ends text entry)
    // The drag target is fixed at press time: later movement goes to this object even when the
    // pointer leaves it.
    e.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = e.pointerDrag.get())
        ExecuteHierarchy<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(e); });
}

void EventSystem::Move(PointerEventData& e) {
    // Hovering without a press never starts a drag.
    if (!pressed_[e.pointerId]) return;
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        // Measured in a straight line from the press point, in screen pixels. With the default
        // threshold of 10, a pointer 6 pixels away sends nothing, while one 10 pixels away begins
        // the drag and gets its first OnDrag in the same call.
        const float moved = Vector2::Distance(e.screenPosition, e.pressScreenPosition);
        if (e.useDragThreshold && moved < pixelDragThreshold) return;
        ExecuteHierarchy<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
        e.dragging = true;
        e.eligibleForClick = false; // a click is a press and release without a drag
        // A drag takes the pointer from a press target that is not the dragged object.
        if (GameObject* pressed = e.pointerPress.get(); pressed && pressed != e.pointerDrag.get()) {
            ExecuteHierarchy<IPointerUpHandler>(pressed, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress.reset();
            e.rawPointerPress.reset();
        }
    }
    // Read again, because the begin-drag and pointer-up handlers may have destroyed the object.
    if (GameObject* d = e.pointerDrag.get())
        ExecuteHierarchy<IDragHandler>(d, [&](IDragHandler* h) { h->OnDrag(e); });
}

void EventSystem::Release(PointerEventData& e, bool cancelled) {
    if (!pressed_[e.pointerId]) return;
    // Cleared first, so one press is released only once.
    pressed_[e.pointerId] = false;
    if (GameObject* pressed = e.pointerPress.get())
        ExecuteHierarchy<IPointerUpHandler>(pressed, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    // A click needs the handler under the release point to be the press target. Pressing a
    // button's label and releasing on its background clicks, as both resolve to the button;
    // releasing outside it does not. A cancelled pointer still gets its up and end-drag events,
    // but no click.
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject.get());
    if (!cancelled && e.eligibleForClick && clickTarget && clickTarget == e.pointerPress.get())
        ExecuteHierarchy<IPointerClickHandler>(clickTarget,
                                               [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
    if (e.dragging)
        if (GameObject* drag = e.pointerDrag.get())
            ExecuteHierarchy<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(e); });
    e.eligibleForClick = false;
    e.dragging = false;
    // The targets are dropped only after the handlers above have seen them in the event data.
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    e.pointerDrag.reset();
}

} // namespace Engine::UI
