/*
 * Turns pointer events into control state and shows that state through other graphics and
 * rectangles. Selectable records the press and rewrites the tint in LateUpdate, so a change in a
 * canvas group needs no notice. Button, Toggle and Slider ask IsInteractable when an event
 * arrives, before acting on it. Toggle and Slider store the new value and refresh their visuals
 * before calling listeners, and their WithoutNotify setters do the same without the call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

bool Selectable::IsInteractable() const {
    return interactable_ && GroupsAllowInteraction(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>(); // added after this control
    Graphic* g = targetGraphic.get();
    if (!tint || !g) return;
    // Disabled wins over pressed, so a control switched off while held shows the disabled colour.
    g->stateTint = !IsInteractable() ? colors.disabledColor
                   : pressed_        ? colors.pressedColor
                                     : colors.normalColor;
}

void Selectable::OnDisable() {
    // Forgets the press so the control does not come back looking held. The tint is reset too,
    // because LateUpdate will not do it while the control is off.
    pressed_ = false;
    if (Graphic* g = targetGraphic.get()) g->stateTint = Color::white();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press that starts on a disabled control is not remembered, even if the control becomes
    // interactable before the release.
    pressed_ = IsInteractable();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Selectable::Deserialize(TemplateReader& r) {
    r.Read("interactable", interactable_);
    if (r.Has("targetGraphic")) r.Ref("targetGraphic", targetGraphic);
    r.Read("tint", tint);
    r.Read("pressedColor", colors.pressedColor);
    r.Read("disabledColor", colors.disabledColor);
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Deserialize(TemplateReader& r) {
    Selectable::Deserialize(r);
    r.Listeners("onClick", onClick);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool on) {
    // Setting the present state calls no listener, which also ends loops between toggles that set
    // each other.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Deserialize(TemplateReader& r) {
    Selectable::Deserialize(r);
    if (r.Has("graphic")) r.Ref("graphic", graphic);
    r.Read("isOn", isOn_);
    // Needs both the graphic and the state read above. Listeners are attached afterwards and
    // loading raises no event.
    ShowGraphic();
    r.Listeners("onValueChanged", onValueChanged);
}

float Slider::Clamp(float v) const {
    // minValue may exceed maxValue, but std::clamp needs its limits in order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // A reversed range works too: from 10 to 0, a value of 2.5 gives 0.75. An empty range gives 0
    // instead of dividing by zero.
    return maxValue == minValue ? 0 : Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compares the stored values, so with whole numbers a move from 3 to 3.2 stays at 3 and raises
    // no event.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    // Only anchors along the slide axis are written; those across it keep their layout. At 0.3
    // reversed, the fill spans 0.7 to 1 and the handle sits at 0.7.
    auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (GameObject* fill = fillRect.get()) {
        RectTransform& t = fill->transform();
        set(t.anchorMin, reversed ? 1 - n : 0);
        set(t.anchorMax, reversed ? 1 : n);
    }
    if (GameObject* handle = handleRect.get()) {
        RectTransform& t = handle->transform();
        set(t.anchorMin, reversed ? 1 - n : n);
        set(t.anchorMax, reversed ? 1 - n : n);
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // The range, value direction and rectangles are public fields without setters, so the visuals
    // are refreshed here to pick up changes.
    UpdateVisuals();
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // The track is the handle's (or fill's) parent rectangle, else the slider's own.
    GameObject* track = gameObject();
    // Handle anchors are fractions of its parent, so measuring in that same rectangle keeps the
    // handle under the pointer.
    if (GameObject* h = handleRect.get(); h && h->parent())
        track = h->parent();
    else if (GameObject* f = fillRect.get(); f && f->parent())
        track = f->parent();
    const Vector2 local = track->transform().InverseTransformPoint(e.position);
    const Rect r = track->transform().rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // Subtracting the rectangle's origin allows for any pivot. With r.x = -100, width 200 and
    // local.x = 50, n is 0.75, or 0.25 from right to left.
    float n = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                       : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    // Clamping holds the value at the end when the pointer leaves the track.
    SetNormalizedValue(Mathf::Clamp01(n));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::Deserialize(TemplateReader& r) {
    Selectable::Deserialize(r);
    if (r.Has("fillRect")) r.Ref("fillRect", fillRect);
    if (r.Has("handleRect")) r.Ref("handleRect", handleRect);
    // The order must match the Direction enum, as the index is cast to it. An unknown name leaves
    // the direction unchanged.
    static const char* dirs[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    const std::string d = r.String("direction", "LeftToRight");
    for (int i = 0; i < 4; ++i)
        if (d == dirs[i]) direction = static_cast<Direction>(i);
    r.Read("minValue", minValue);
    r.Read("maxValue", maxValue);
    r.Read("wholeNumbers", wholeNumbers);
    // The range and wholeNumbers must be read first because Clamp uses them. Without a value the
    // slider starts at minValue.
    value_ = Clamp(r.Float("value", minValue));
    UpdateVisuals();
    r.Listeners("onValueChanged", onValueChanged);
}

} // namespace Engine::UI
