#pragma once
// A scroll view: its content moves under the viewport when dragged (or scrolled with the wheel),
// keeps moving with inertia, and springs back inside its bounds (elastic) or stops at them
// (clamped). Cells inside a list may forward their drag events to it.
#include "engine/core/Event.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutController {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    Ref<GameObject> viewport; // null: this object
    bool horizontal = false, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f; // share of speed left after one second
    float scrollSensitivity = 40;
    UnityEvent<Vector2> onValueChanged; // the normalized position

    Vector2 velocity;
    bool dragging() const { return dragging_; }

    // 0..1 per axis; x 0 is the left end, y 1 the top.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    void StopMovement() { velocity = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void OnLayout() override;
    void Deserialize(TemplateReader& reader) override;

    // The viewport's rectangle and the content's bounds, both in viewport space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;

protected:
    // How far the content must move to be back inside its bounds.
    Vector2 BoundsOffset(Vector2 delta = {0, 0}) const;
    void SetContentAnchoredPosition(Vector2 p);
    GameObject* viewObject() const;
    virtual void OnContentMoved() {}

private:
    Vector2 PointerInView(const PointerEventData& e) const;
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_, previousPosition_;
    Vector2 lastNormalized_{-1, -1};
};

} // namespace Engine::UI
