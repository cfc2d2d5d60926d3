/*
 * Plays the press and release of a button through its scale and sprite. A press sets held_, and
 * only a held button reacts to the release, which puts the sprite back at once and eases the scale
 * to 1.
 */
#include "ui/widgets/ButtonFeel.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/ui/Selectable.h"

namespace Kestrim::Pazzim::UI::Widgets {

void ButtonFeel::Deserialize(Engine::TemplateReader& reader) {
    if (reader.Has("pressedSprite")) pressedSprite = reader.Sprite("pressedSprite");
}

void ButtonFeel::OnPointerDown(Engine::UI::PointerEventData&) {
    const auto* button = GetComponent<Engine::UI::Selectable>();
    if (button && !button->IsInteractable()) return;
    held_ = true;
    tween_.Kill();
    transform().localScale = {PressedScale, PressedScale, 1};
    if (auto* image = GetComponent<Engine::UI::Image>(); image && pressedSprite) {
        // If the pressed sprite is already showing, it must not be stored as the normal one, or
        // the release would leave the button looking pressed.
        if (image->sprite != pressedSprite) normalSprite_ = image->sprite;
        image->sprite = pressedSprite;
    }
}

void ButtonFeel::OnPointerUp(Engine::UI::PointerEventData&) {
    if (!held_) return;
    held_ = false;
    if (auto* image = GetComponent<Engine::UI::Image>(); image && normalSprite_)
        image->sprite = normalSprite_;
    tween_ = Engine::Tweens::DOScale(gameObject(), 1.f, ReleaseSeconds).SetEase(Engine::Ease::OutQuad);
}

void ButtonFeel::OnDisable() {
    Rest();
}

void ButtonFeel::Rest() {
    tween_.Kill();
    if (held_) {
        if (auto* image = GetComponent<Engine::UI::Image>(); image && normalSprite_)
            image->sprite = normalSprite_;
        held_ = false;
    }
    // Reset even when not held, since a release tween may have been stopped part way.
    transform().localScale = {1, 1, 1};
}

} // namespace Kestrim::Pazzim::UI::Widgets
