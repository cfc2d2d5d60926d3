#pragma once
// The frame's graphics in drawing order, with what each inherits from its ancestors (canvas-group
// alpha, clip, masks, whether it may be hit). Canvases that sort themselves, sorting groups and
// 2D renderers are ordered by sorting layer, then order, then hierarchy; everything else keeps
// hierarchy order. Drawing walks the list forwards; pointer hits walk it backwards.
#include "engine/render/DrawList.h"

#include <optional>
#include <vector>

namespace Engine {
class GameObject;
class Behaviour;
} // namespace Engine

namespace Engine::UI {

class Graphic;
class SpriteMask;

struct DrawnGraphic {
    Graphic* graphic = nullptr;
    Color tint = Color::white();         // canvas-group alpha as a colour factor
    std::optional<Rect> clip;            // from clipping masks above, canvas units
    bool hittable = false;               // raycast target, raycaster on, no group blocking
    bool visible = true;                 // false for a soft mask's own hidden graphic
    std::vector<const Behaviour*> masks; // clipping and soft masks above it, outermost first
    int sortingLayer = 0, sortingOrder = 0;
};

class RenderOrder {
public:
    // Walks every scene root (or just the given root).
    void Collect(GameObject* onlyRoot = nullptr);
    const std::vector<DrawnGraphic>& graphics() const { return graphics_; }
    void Build(Render::DrawList& list) const;

private:
    // A sort item: a container (the scene, a sorting group) of other items, or a leaf holding
    // graphics in hierarchy order (a canvas, a 2D renderer, loose graphics).
    struct Node {
        int layer = 0, order = 0, seq = 0;
        bool container = false;
        std::vector<int> children; // node indices (containers)
        std::vector<int> graphics; // indices into pending_ (leaves)
        int looseLeaf = -1;        // containers: the leaf for graphics outside any canvas
    };
    struct Context;
    void Walk(GameObject* o, Context ctx);
    std::vector<Node> nodes_;
    std::vector<DrawnGraphic> pending_;
    std::vector<DrawnGraphic> graphics_;
    std::vector<SpriteMask*> spriteMasks_;
    int seq_ = 0;
};

} // namespace Engine::UI
