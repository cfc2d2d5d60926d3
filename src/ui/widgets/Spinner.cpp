/*
 * Turns its object in jumps, on unscaled time, so it does not depend on the game's time scale.
 */
#include "ui/widgets/Spinner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Template.h"

#include <algorithm>
#include <cmath>

namespace Kestrim::Pazzim::UI::Widgets {

void Spinner::Deserialize(Engine::TemplateReader& reader) {
    stepsPerSecond = reader.Float("stepsPerSecond", stepsPerSecond);
    // At least 1, because Update divides by it.
    steps = std::max(1, reader.Int("steps", steps));
}

void Spinner::Update() {
    elapsed_ += Engine::Time::unscaledDeltaTime();
    const float step = std::floor(elapsed_ * stepsPerSecond);
    // With 12 steps, step 13 wraps to 1 and gives -30 degrees.
    transform().localRotation =
        -std::fmod(step, static_cast<float>(steps)) * 360.f / static_cast<float>(steps);
}

} // namespace Kestrim::Pazzim::UI::Widgets
