/*
 * Holds what graphics share: the rectangle hit test, the template fields and the tweens on colour
 * and alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace Engine::UI {

void Graphic::WorldCorners(Vector2 out[4]) const {
    transform().GetWorldCorners(out);
}

bool Graphic::ContainsWorldPoint(Vector2 world) const {
    // Taking the point into the rectangle's own space covers rotation and scale, leaving a plain
    // bounds check.
    const Vector2 local = transform().InverseTransformPoint(world);
    return transform().rect().Contains(local);
}

void Graphic::Deserialize(TemplateReader& reader) {
    reader.Read("color", color);
    reader.Read("raycastTarget", raycastTarget);
    // Without the key the current material stays.
    if (reader.Has("material")) material = Material::Named(reader.String("material"));
}

TweenHandle DOFade(Graphic* graphic, float alpha, float duration) {
    // The lambdas hold a bare pointer; naming the graphic as target stops the tween when it is
    // destroyed.
    return Tweens::To(
        graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, alpha,
        duration);
}

TweenHandle DOColor(Graphic* graphic, Color color, float duration) {
    return Tweens::To(
        graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, color,
        duration);
}

} // namespace Engine::UI
