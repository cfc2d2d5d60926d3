#pragma once
// Small helpers for controllers that switch and fill their views through weak references: each
// does nothing when the view is gone or was never set in the template.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace Kestrim::Pazzim::UI::Widgets {

inline void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.get()) o->SetActive(shown);
}
template <class C> void SetShown(const Engine::Ref<C>& component, bool shown) {
    if (C* c = component.get()) c->gameObject()->SetActive(shown);
}
template <class C> bool IsShown(const Engine::Ref<C>& component) {
    C* c = component.get();
    return c && c->gameObject()->activeSelf();
}
inline void Write(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* l = label.get()) l->SetText(text);
}

} // namespace Kestrim::Pazzim::UI::Widgets
