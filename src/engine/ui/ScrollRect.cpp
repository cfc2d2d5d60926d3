/*
 * Moves a content object under a viewport, measuring both in viewport space so that scale or
 * rotation above them does not matter. Drag and wheel handlers move the content at once through
 * SetContentAnchoredPosition, while OnLayout, run with a time step, does the coasting, the spring
 * back and the change event. BoundsOffset is the shared rule for where content may rest. During a
 * drag OnLayout only samples velocity, which it then spends as inertia after OnEndDrag clears
 * dragging_.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Template.h"

#include <cmath>

namespace Engine::UI {
namespace {
// Resistance when pulled past the end: the farther, the harder.
float RubberDelta(float over, float viewSize) {
    // The result keeps the sign of over and approaches viewSize without reaching it. With a view
    // of 400, a pull of 100 gives about 48.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}
float& Axis(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
} // namespace

GameObject* ScrollRect::viewObject() const {
    return viewport ? viewport.get() : gameObject();
}

Rect ScrollRect::ViewBounds() const {
    return viewObject()->transform().rect();
}

Rect ScrollRect::ContentBounds() const {
    GameObject* c = content.get();
    // Without content the view stands in for it, so it counts as fitting exactly and has nothing
    // to scroll.
    if (!c) return ViewBounds();
    Vector2 corners[4];
    c->transform().GetWorldCorners(corners);
    const RectTransform& v = viewObject()->transform();
    // Starts inside out so the first corner sets all four limits. Taking the extremes of all
    // corners gives an upright box even for rotated content.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector2& w : corners) {
        const Vector2 p = v.InverseTransformPoint(w);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The delta tests a move before it is made. With a view of 0..100, content at 20..320 yields -20,
// and content at -250..50 yields 50.
Vector2 ScrollRect::BoundsOffset(Vector2 delta) const {
    const Rect view = ViewBounds();
    Rect c = ContentBounds();
    c.x += delta.x, c.y += delta.y;
    Vector2 offset;
    for (int a = 0; a < 2; ++a) {
        const float cMin = a == 0 ? c.xMin() : c.yMin(), cMax = a == 0 ? c.xMax() : c.yMax();
        const float vMin = a == 0 ? view.xMin() : view.yMin(), vMax = a == 0 ? view.xMax() : view.yMax();
        if (cMax - cMin <= vMax - vMin) {
            // Smaller than the view: rests at the left, or the top.
            Axis(offset, a) = a == 0 ? vMin - cMin : vMax - cMax;
        } else if (cMin > vMin) {
            Axis(offset, a) = vMin - cMin;
        } else if (cMax < vMax) {
            Axis(offset, a) = vMax - cMax;
        }
    }
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    GameObject* c = content.get();
    if (!c) return;
    // A locked axis keeps its present position whatever the caller asks for, and OnContentMoved
    // runs only after a real change.
    if (!horizontal) p.x = c->transform().anchoredPosition.x;
    if (!vertical) p.y = c->transform().anchoredPosition.y;
    if (p == c->transform().anchoredPosition) return;
    c->transform().anchoredPosition = p;
    OnContentMoved();
}

Vector2 ScrollRect::normalizedPosition() const {
    const Rect view = ViewBounds(), c = ContentBounds();
    Vector2 n;
    // Content that fits reports 0 and 1, the left and top ends where BoundsOffset rests it.
    // Otherwise, with a view of 0..100 and content at -50..250, x is 50 / 200 = 0.25.
    n.x = c.width > view.width ? Mathf::Clamp01((view.xMin() - c.xMin()) / (c.width - view.width)) : 0;
    n.y = c.height > view.height ? Mathf::Clamp01((view.yMin() - c.yMin()) / (c.height - view.height)) : 1;
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    GameObject* c = content.get();
    if (!c) return;
    const Rect view = ViewBounds(), b = ContentBounds();
    Vector2 p = c->transform().anchoredPosition;
    // Finds where the content's lower edge must lie and shifts by the difference. For a view of
    // 0..100 and content at 0..300, x = 0.25 puts the left edge at -50. Content that fits is not
    // moved on that axis.
    if (horizontal && b.width > view.width)
        p.x += (view.xMin() - (b.width - view.width) * Mathf::Clamp01(n.x)) - b.xMin();
    if (vertical && b.height > view.height)
        p.y += (view.yMin() - (b.height - view.height) * Mathf::Clamp01(n.y)) - b.yMin();
    // Leftover inertia would otherwise carry the content away from the requested place.
    velocity = {0, 0};
    SetContentAnchoredPosition(p);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    // The other axis passes through the clamped getter, so if it is enabled and stretched past an
    // end, it returns to that end.
    SetNormalizedPosition({normalizedPosition().x, y});
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

Vector2 ScrollRect::PointerInView(const PointerEventData& e) const {
    return viewObject()->transform().InverseTransformPoint(e.position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    dragging_ = true;
    // OnDrag works from these start values instead of adding up steps, so the resistance is not
    // applied again on top of itself.
    pointerStart_ = PointerInView(e);
    contentStart_ = content->transform().anchoredPosition;
    previousPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vector2 p = contentStart_ + (PointerInView(e) - pointerStart_);
    // The bounds are measured at the content's current place, so the wanted position is passed as
    // a difference from it.
    const Vector2 offset = BoundsOffset(p - content->transform().anchoredPosition);
    if (movementType != MovementType::Unrestricted) p += offset;
    if (movementType == MovementType::Elastic) { // past the end it follows the finger less and less
        const Rect view = ViewBounds();
        // The offset already brought p back to the edge. Subtracting the damped part lets it out
        // again, so a pull of 100 past a 400 wide view shows about 48.
        p.x -= RubberDelta(offset.x, view.width);
        p.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(p);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vector2 d = e.scrollDelta * scrollSensitivity;
    d.y = -d.y; // wheel up shows what lies above
    // A view that scrolls only sideways uses the ordinary wheel for x.
    if (!vertical) d = {d.y, 0};
    SetContentAnchoredPosition(content->transform().anchoredPosition +
                               Vector2{horizontal ? d.x : 0, vertical ? d.y : 0});
    // Elastic content may overshoot here, and OnLayout springs it back.
    if (movementType == MovementType::Clamped)
        SetContentAnchoredPosition(content->transform().anchoredPosition + BoundsOffset());
}

void ScrollRect::OnLayout() {
    GameObject* c = content.get();
    if (!c) return;
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    Vector2 p = c->transform().anchoredPosition;
    const Vector2 offset = BoundsOffset();
    if (!dragging_ && dt > 0) {
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                // Springs back, a little more of the way each frame.
                const float k = 1 - std::exp(-dt / std::max(0.01f, elasticity) * 2.5f);
                // Below half a unit the whole gap is closed, since the exponential alone would
                // never finish.
                Axis(p, a) += std::fabs(Axis(offset, a)) < 0.5f ? Axis(offset, a) : Axis(offset, a) * k;
                Axis(velocity, a) = 0;
            } else if (inertia) {
                // Raising the rate to dt gives the same slowdown at any frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second.
                Axis(velocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(Axis(velocity, a)) < 1) Axis(velocity, a) = 0;
                Axis(p, a) += Axis(velocity, a) * dt;
            } else {
                Axis(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) p += BoundsOffset(p - c->transform().anchoredPosition);
        SetContentAnchoredPosition(p);
    }
    if (dragging_ && inertia && dt > 0) {
        // Blending over several frames smooths jitter in the pointer. A finger held still feeds in
        // zeros, so letting go after a pause gives little or no fling.
        const Vector2 v = (p - previousPosition_) / dt;
        velocity = Vector2::Lerp(velocity, v, std::min(1.f, dt * 10));
    }
    previousPosition_ = c->transform().anchoredPosition;
    const Vector2 n = normalizedPosition();
    // The initial (-1, -1) lies outside the clamped range, so the first pass with content
    // notifies. Several moves between passes are reported once.
    if (n != lastNormalized_) {
        lastNormalized_ = n;
        onValueChanged.Invoke(n);
    }
}

void ScrollRect::Deserialize(TemplateReader& r) {
    if (r.Has("content")) r.Ref("content", content);
    if (r.Has("viewport")) r.Ref("viewport", viewport);
    r.Read("horizontal", horizontal);
    r.Read("vertical", vertical);
    // An absent or unknown name selects Elastic.
    const std::string m = r.String("movementType", "Elastic");
    movementType = m == "Clamped"        ? MovementType::Clamped
                   : m == "Unrestricted" ? MovementType::Unrestricted
                                         : MovementType::Elastic;
    r.Read("elasticity", elasticity);
    r.Read("inertia", inertia);
    r.Read("decelerationRate", decelerationRate);
    r.Read("scrollSensitivity", scrollSensitivity);
}

} // namespace Engine::UI
