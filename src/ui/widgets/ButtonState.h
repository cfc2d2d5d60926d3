#pragma once
// Whether a button of the kit can be used, and how it shows it: the kit's buttons do not tint, so a
// button that cannot be used fades to half its alpha (through a CanvasGroup on it, label included,
// or else its own image).
#include "engine/ui/Selectable.h"

namespace Kestrim::Pazzim::UI::Widgets {

inline constexpr float UnusableAlpha = 0.5f;
void SetUsable(Engine::UI::Button* button, bool usable);

} // namespace Kestrim::Pazzim::UI::Widgets
