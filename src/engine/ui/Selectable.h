#pragma once
// Controls the pointer can operate: button, toggle, slider. Each can be switched off
// (interactable) and is off too while a canvas group above it is not interactable; its target
// graphic is tinted (on top of its own colour) for the normal, pressed and disabled states.
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool IsInteractable() const; // its own flag and every canvas group above
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    bool tint = true; // false: the target graphic's colour is left alone

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    bool pressed() const { return pressed_; }
    void Deserialize(TemplateReader& reader) override;

protected:
    void Awake() override;
    void LateUpdate() override; // applies the tint for the current state
    void OnDisable() override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UnityEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    void Deserialize(TemplateReader& reader) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UnityEvent<bool> onValueChanged;
    Ref<Graphic> graphic; // the check mark, shown while on
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);              // notifies listeners when it changes
    void SetIsOnWithoutNotify(bool on); // never notifies
    void OnPointerClick(PointerEventData& e) override;
    void Deserialize(TemplateReader& reader) override;

private:
    void ShowGraphic();
    bool isOn_ = false;
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    UnityEvent<float> onValueChanged;
    Ref<GameObject> fillRect;   // stretched from the start to the value
    Ref<GameObject> handleRect; // placed at the value
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;

    float value() const { return value_; }
    void SetValue(float v); // clamped (and rounded); notifies when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void Deserialize(TemplateReader& reader) override;

protected:
    void LateUpdate() override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    float value_ = 0;
};

} // namespace Engine::UI
