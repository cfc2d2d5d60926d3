#pragma once
// Base of everything the UI draws: a colour, a material, whether it takes pointer hits, and the
// geometry it adds to the frame's draw list. Graphics are drawn in hierarchy order within their
// canvas; canvases and sprite renderers are ordered by sorting layer and order.
#include "engine/core/Behaviour.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    MaterialPtr material;             // optional; null draws with the default look
    Color stateTint = Color::white(); // multiplied in: a control's pressed or disabled look

    // Adds this graphic's triangles; tint already includes canvas-group alpha.
    virtual void Populate(Render::DrawList& list, const Color& tint) = 0;
    // Whether a point (canvas units) inside the rectangle really hits (alpha tests and the like).
    virtual bool IsRaycastLocationValid(Vector2 /*world*/) const { return true; }
    // True when the point lies inside the rectangle (after rotation and scale).
    bool ContainsWorldPoint(Vector2 world) const;
    // The colour with its alpha replaced.
    void SetAlpha(float alpha) { color.a = alpha; }

    void Deserialize(TemplateReader& reader) override;

    // The world corners of the rectangle: bottom left, top left, top right, bottom right.
    void WorldCorners(Vector2 out[4]) const;
};

// Fades and colour changes for any graphic, with the graphic as the tween target.
TweenHandle DOFade(Graphic* graphic, float alpha, float duration);
TweenHandle DOColor(Graphic* graphic, Color color, float duration);

} // namespace Engine::UI
