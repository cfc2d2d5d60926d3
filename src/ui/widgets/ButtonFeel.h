#pragma once
// How a button answers a touch in the look of the game: while held it shrinks to 95 % and shows
// its pressed sprite (the face sunk onto a shorter bottom edge); released, it springs back in
// 0.1 s. Sits beside the Button; a button that is not interactable does not move. Template values:
// "pressedSprite" (optional; the Image on the object keeps its own sprite as the normal one).
#include "engine/core/Behaviour.h"
#include "engine/texture/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace Kestrim::Pazzim::UI::Widgets {

class ButtonFeel : public Engine::Behaviour,
                   public Engine::UI::IPointerDownHandler,
                   public Engine::UI::IPointerUpHandler {
public:
    static constexpr float PressedScale = 0.95f, ReleaseSeconds = 0.1f;

    Engine::SpritePtr pressedSprite;

    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;
    bool held() const { return held_; }

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void OnDisable() override; // back to rest at once

private:
    void Rest();
    bool held_ = false;
    Engine::SpritePtr normalSprite_;
    Engine::TweenHandle tween_;
};

} // namespace Kestrim::Pazzim::UI::Widgets
