/*
 * Runs an endless scale tween while the component is enabled, starting from and returning to scale
 * 1.
 */
#include "ui/widgets/Pulse.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI::Widgets {

void Pulse::Deserialize(Engine::TemplateReader& reader) {
    reader.Read("scale", scale);
    reader.Read("seconds", seconds);
}

void Pulse::OnEnable() {
    transform().localScale = {1, 1, 1};
    tween_ = Engine::Tweens::DOScale(gameObject(), scale, seconds)
                 .SetEase(Engine::Ease::InOutSine)
                 .SetLoops(-1, Engine::LoopType::Yoyo);
}

void Pulse::OnDisable() {
    // An endless tween does not finish by itself, so it is stopped before the scale is reset.
    tween_.Kill();
    transform().localScale = {1, 1, 1};
}

} // namespace Kestrim::Pazzim::UI::Widgets
