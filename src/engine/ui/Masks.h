#pragma once
// Masks for a subtree: RectMask2D clips to its rectangle (drawing and hits); SoftMask shows the
// subtree through the alpha of a mask picture stretched over its rectangle.
#include "engine/core/Behaviour.h"
#include "engine/texture/Sprite.h"

namespace Engine::UI {

class RectMask2D : public Behaviour {
public:
    Rect WorldClip() const; // the clip rectangle in canvas units (axis-aligned bounds)
};

class SoftMask : public Behaviour {
public:
    SpritePtr sprite;             // the mask picture; when null, the sprite of an Image on this object
    TexturePtr texture;           // or a whole texture (takes precedence when set)
    bool showMaskGraphic = false; // draw this object's own Image as well
    // The texture and uv the mask reads, or null texture when there is nothing to mask with.
    TexturePtr MaskTexture(Rect& uv) const;
    void Deserialize(TemplateReader& reader) override;
};

} // namespace Engine::UI
