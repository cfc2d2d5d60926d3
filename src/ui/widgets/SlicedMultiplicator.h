#pragma once
// On a sliced image: when created, scales the image's pixels-per-unit multiplier by
// sqrt(a / 0.4499121 + a - 0.4499121), a being the screen's aspect ratio (width / height), so that
// the rounded corners keep their look from tall phones (a = 0.4499121, factor 1) to tablets.
#include "engine/core/Behaviour.h"

namespace Kestrim::Pazzim::UI::Widgets {

class SlicedMultiplicator : public Engine::Behaviour {
public:
    static constexpr float ReferenceAspect = 0.4499121f;
    static float Factor(float aspect); // 1 at ReferenceAspect, and where the root is not positive

protected:
    void Awake() override;
};

} // namespace Kestrim::Pazzim::UI::Widgets
