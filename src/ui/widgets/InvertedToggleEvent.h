#pragma once
// Beside a switch: raises onValueChangedInverse with the opposite of every new value of the switch,
// for views that show the "off" side (a knob face, a dimmed label). When created it raises the
// switch's own value-changed event once with its current value, so that every listener starts in
// step. Template values: "showWhileOff" (optional: an object shown exactly while the switch is off).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Kestrim::Pazzim::UI::Widgets {

class InvertedToggleEvent : public Engine::Behaviour {
public:
    Engine::UnityEvent<bool> onValueChangedInverse;
    Engine::Ref<Engine::GameObject> showWhileOff;

    // Raises onValueChangedInverse for the switch's value now, after a change made without notifying.
    void Refresh();
    // Sets a switch without raising its value-changed event, and brings its inverted event (when it
    // has one) in step.
    static void SetWithoutNotify(Engine::UI::Toggle* toggle, bool on);

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;

private:
    void OnToggle(bool value);
    Engine::Ref<Engine::UI::Toggle> toggle_;
};

} // namespace Kestrim::Pazzim::UI::Widgets
