/*
 * Follows the switch beside it and passes on the opposite of its value. Awake subscribes OnToggle,
 * which both real changes and Refresh go through, so the object and the inverse event stay in
 * step.
 */
#include "ui/widgets/InvertedToggleEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI::Widgets {

void InvertedToggleEvent::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("showWhileOff", showWhileOff);
    reader.Listeners("onValueChangedInverse", onValueChangedInverse);
}

void InvertedToggleEvent::Awake() {
    Engine::UI::Toggle* toggle = GetComponent<Engine::UI::Toggle>();
    if (!toggle) {
        Engine::Debug::LogError("InvertedToggleEvent on '" + gameObject()->path() +
                                "' has no switch beside it");
        return;
    }
    toggle_ = toggle;
    toggle->onValueChanged.AddListener(this, &InvertedToggleEvent::OnToggle);
    // Raised after subscribing, so this component's own OnToggle receives the starting value too.
    toggle->onValueChanged.Invoke(toggle->isOn());
}

void InvertedToggleEvent::Refresh() {
    // Does nothing until Awake has found a switch.
    if (const Engine::UI::Toggle* toggle = toggle_.get()) OnToggle(toggle->isOn());
}

void InvertedToggleEvent::SetWithoutNotify(Engine::UI::Toggle* toggle, bool on) {
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(on);
    if (auto* inverse = toggle->GetComponent<InvertedToggleEvent>()) inverse->Refresh();
}

void InvertedToggleEvent::OnToggle(bool value) {
    // The object is switched before the event is raised, so listeners find it already in its new
    // state.
    if (Engine::GameObject* off = showWhileOff.get()) off->SetActive(!value);
    onValueChangedInverse.Invoke(!value);
}

} // namespace Kestrim::Pazzim::UI::Widgets
