/*
 * Sets a button's interactability and its alpha together, so the two cannot disagree after a call.
 */
#include "ui/widgets/ButtonState.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Kestrim::Pazzim::UI::Widgets {

void SetUsable(Engine::UI::Button* button, bool usable) {
    if (!button) return;
    button->SetInteractable(usable);
    const float alpha = usable ? 1 : UnusableAlpha;
    // A group takes precedence over the image; the alpha is overwritten with 1 or 0.5, not
    // multiplied.
    if (auto* group = button->GetComponent<Engine::UI::CanvasGroup>())
        group->alpha = alpha;
    else if (auto* image = button->GetComponent<Engine::UI::Image>())
        image->SetAlpha(alpha);
}

} // namespace Kestrim::Pazzim::UI::Widgets
