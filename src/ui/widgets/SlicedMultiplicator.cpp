/*
 * Adapts a sliced image's pixel density once, from the canvas's proportions at creation.
 */
#include "ui/widgets/SlicedMultiplicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace Kestrim::Pazzim::UI::Widgets {

float SlicedMultiplicator::Factor(float aspect) {
    // At 0.75 this is 1.667 + 0.75 - 0.450 = 1.967, giving a factor of about 1.40; below about
    // 0.14 it turns negative.
    const float square = aspect / ReferenceAspect + aspect - ReferenceAspect;
    return square > 0 ? std::sqrt(square) : 1; // very narrow (or no) screens keep the sprite as it is
}

void SlicedMultiplicator::Awake() {
    const Engine::Vector2 size = Engine::Canvas::size();
    if (Engine::UI::Image* image = GetComponent<Engine::UI::Image>(); image && size.y > 0)
        image->pixelsPerUnitMultiplier *= Factor(size.x / size.y);
}

} // namespace Kestrim::Pazzim::UI::Widgets
