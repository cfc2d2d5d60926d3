#pragma once
// World sprites: a sprite renderer sorted by its own sorting layer and order (not by hierarchy),
// optionally shown only inside or only outside the sprite masks; sprite masks; sorting groups
// that sort a whole subtree as one item.
#include "engine/texture/Sprite.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine::UI {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Base of graphics that sort by layer and order (sprite renderers, piece meshes).
class Renderer2D : public Graphic {
public:
    Renderer2D() { raycastTarget = false; }
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    void Deserialize(TemplateReader& reader) override;
};

// Draws a sprite in the rectangle, or at its own size around the pivot when the rectangle is empty.
class SpriteRenderer : public Renderer2D {
public:
    SpritePtr sprite;
    bool flipX = false, flipY = false;
    void Populate(Render::DrawList& list, const Color& tint) override;
    void Deserialize(TemplateReader& reader) override;
    // The drawn quad in world space.
    void Quad(Vector2 out[4]) const;
};

// A mask shape: the sprite's pixels above the alpha cut-off. Never drawn itself.
class SpriteMask : public Behaviour {
public:
    SpritePtr sprite;
    float alphaCutoff = 0.2f;
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default", backSortingLayerName = "Default";
    int frontSortingOrder = 0, backSortingOrder = 0;
    // Whether the mask acts on a renderer at that layer index and order.
    bool Affects(int layerIndex, int order) const;
    void Quad(Vector2 out[4]) const;
    void Deserialize(TemplateReader& reader) override;
};

class SortingGroup : public Behaviour {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    void Deserialize(TemplateReader& reader) override;
};

} // namespace Engine::UI
