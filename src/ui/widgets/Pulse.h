#pragma once
// Breathes its object gently, for the button that invites the next move (the packs screen's play
// button): the scale swings between 1 and "scale" (default 1.05) and back every "seconds" (default
// 0.9) while the object is shown. Put it on a parent of a pressed button, so the two motions do not
// fight over one scale.
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace Kestrim::Pazzim::UI::Widgets {

class Pulse : public Engine::Behaviour {
public:
    float scale = 1.05f;
    float seconds = 0.9f;

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::TweenHandle tween_;
};

} // namespace Kestrim::Pazzim::UI::Widgets
