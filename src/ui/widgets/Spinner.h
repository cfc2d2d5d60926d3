#pragma once
// Turns its object clockwise in even steps, like a loading spinner of twelve dots. Template
// values: "stepsPerSecond" (default 12), "steps" (default 12: one dot per step).
#include "engine/core/Behaviour.h"

namespace Kestrim::Pazzim::UI::Widgets {

class Spinner : public Engine::Behaviour {
public:
    float stepsPerSecond = 12;
    int steps = 12;

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void OnEnable() override { elapsed_ = 0; }
    void Update() override;

private:
    float elapsed_ = 0;
};

} // namespace Kestrim::Pazzim::UI::Widgets
