/*
 * Flattens the object hierarchy into a sorted list of graphics and turns that list into draw
 * commands. Collect walks the objects, building a tree of sort nodes and a list of pending
 * graphics, then sorts the tree and moves the graphics out in drawing order. Build reads that
 * result and the sprite masks found on the way, so Collect must run first. Both keep plain
 * pointers to components, so the result may be used only while those objects live.
 */
#include "engine/ui/RenderOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Masks.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>

namespace Engine::UI {

// What an object passes down to its children. It is handed on by value, so changes made for one
// subtree never reach its siblings. A leaf of -1 means there is no canvas to draw into yet.
struct RenderOrder::Context {
    int container = 0;
    int leaf = -1;
    float alpha = 1;
    bool blocks = true;
    bool raycasterOn = true;
    std::optional<Rect> clip;
    std::vector<const Behaviour*> masks;
};

namespace {
// Rectangles that don't meet give a size of zero, not an absent value, because absent means
// unclipped. Spans 0..10 and 20..30 give a start of 20 and a width of 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    const float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
} // namespace

void RenderOrder::Collect(GameObject* onlyRoot) {
    nodes_.clear();
    pending_.clear();
    graphics_.clear();
    spriteMasks_.clear();
    seq_ = 0;
    // Node 0 is the scene's own container, the one a default Context points to.
    nodes_.push_back(Node{0, 0, seq_++, true, {}, {}, -1});
    if (onlyRoot) {
        Walk(onlyRoot, Context{});
    } else {
        // Roots may be added while we walk (never by drawing code); index, don't iterate.
        const auto& roots = SceneManager::roots();
        for (size_t i = 0; i < roots.size(); ++i)
            Walk(roots[i].get(), Context{});
    }
    // Flatten: containers sort their children by layer, order, then first appearance.
    auto flatten = [&](auto&& self, int index) -> void {
        Node& n = nodes_[index];
        if (!n.container) {
            // A graphic belongs to exactly one leaf, so moving it out of the pending list happens
            // once.
            for (int g : n.graphics)
                graphics_.push_back(std::move(pending_[g]));
            return;
        }
        std::vector<int> kids = n.children;
        std::stable_sort(kids.begin(), kids.end(), [&](int a, int b) {
            const Node &x = nodes_[a], &y = nodes_[b];
            if (x.layer != y.layer) return x.layer < y.layer;
            if (x.order != y.order) return x.order < y.order;
            // Sequence numbers are unique, so equal layer and order always fall back to the order
            // of the walk.
            return x.seq < y.seq;
        });
        for (int k : kids)
            self(self, k);
    };
    flatten(flatten, 0);
}

void RenderOrder::Walk(GameObject* o, Context ctx) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!o || !o->activeInHierarchy() || o->destroyRequested()) return;
    // Adding a node can reallocate the vector, so callers get an index; a Node reference taken
    // earlier must not be used afterwards.
    auto addNode = [&](int layer, int order, bool container) {
        nodes_.push_back(Node{layer, order, seq_++, container, {}, {}, -1});
        const int index = static_cast<int>(nodes_.size()) - 1;
        nodes_[ctx.container].children.push_back(index);
        return index;
    };

    if (auto* group = o->GetComponent<SortingGroup>(); group && group->isActiveAndEnabled()) {
        ctx.container = addNode(SortingLayer::IndexOf(group->sortingLayerName), group->sortingOrder, true);
        // Without this reset, graphics below the group would join a canvas outside it and escape
        // the group's sorting.
        ctx.leaf = -1;
    }
    if (auto* canvas = o->GetComponent<Canvas>()) {
        // A switched-off canvas shows nothing below it and takes no hits (a full-screen advert covers it).
        if (!canvas->isActiveAndEnabled()) return;
        // A nested canvas that doesn't sort itself keeps the outer leaf, so its graphics stay in
        // hierarchy order with the rest.
        if (canvas->sortsItself() || ctx.leaf < 0)
            ctx.leaf = addNode(SortingLayer::IndexOf(canvas->sortingLayerName), canvas->sortingOrder, false);
    }
    // The nearest raycaster decides alone: an enabled one turns hits back on below a disabled one.
    if (auto* raycaster = o->GetComponent<GraphicRaycaster>())
        ctx.raycasterOn = raycaster->isActiveAndEnabled();
    std::vector<CanvasGroup*> groups;
    o->GetComponents(groups);
    for (CanvasGroup* g : groups) {
        if (!g->isActiveAndEnabled()) continue;
        // Parent 0.5 and own 0.5 multiply to 0.25; ignoring the parents starts again from 1 and
        // gives 0.5.
        if (g->ignoreParentGroups) ctx.alpha = 1, ctx.blocks = true;
        ctx.alpha *= g->alpha;
        ctx.blocks = ctx.blocks && g->blocksRaycasts;
    }
    auto* softMask = o->GetComponent<SoftMask>();
    if (softMask && !softMask->isActiveAndEnabled()) softMask = nullptr;
    // Masks enter the context before this object's graphics are gathered, so they act on those as
    // well as on the children.
    if (auto* rectMask = o->GetComponent<RectMask2D>(); rectMask && rectMask->isActiveAndEnabled()) {
        ctx.clip = Intersect(ctx.clip, rectMask->WorldClip());
        ctx.masks.push_back(rectMask);
    }
    if (softMask) ctx.masks.push_back(softMask);
    if (auto* mask = o->GetComponent<SpriteMask>(); mask && mask->isActiveAndEnabled())
        spriteMasks_.push_back(mask);

    std::vector<Graphic*> graphics;
    o->GetComponents(graphics);
    for (Graphic* g : graphics) {
        if (!g->isActiveAndEnabled()) continue;
        DrawnGraphic d;
        d.graphic = g;
        d.tint = g->stateTint * Color{1, 1, 1, ctx.alpha};
        d.clip = ctx.clip;
        d.hittable = g->raycastTarget && ctx.raycasterOn && ctx.blocks;
        // A hidden mask graphic stays in the list, so it can still be hit by the pointer.
        d.visible = !(softMask && !softMask->showMaskGraphic);
        d.masks = ctx.masks;
        int leaf = ctx.leaf;
        if (auto* r = dynamic_cast<Renderer2D*>(g)) {
            d.sortingLayer = SortingLayer::IndexOf(r->sortingLayerName);
            d.sortingOrder = r->sortingOrder;
            // A 2D renderer gets a leaf of its own in the current container, even below a canvas,
            // so its layer and order are sorted on their own.
            leaf = addNode(d.sortingLayer, d.sortingOrder, false);
        } else if (leaf < 0) {
            Node& container = nodes_[ctx.container];
            // Loose graphics of one container share a single leaf, made when the first is met, and
            // take that moment's place among items of equal layer and order.
            if (container.looseLeaf < 0) {
                const int index = addNode(SortingLayer::IndexOf("Default"), 0, false);
                // Indexed afresh because addNode may have moved the nodes.
                nodes_[ctx.container].looseLeaf = index;
            }
            leaf = nodes_[ctx.container].looseLeaf;
        }
        pending_.push_back(std::move(d));
        nodes_[leaf].graphics.push_back(static_cast<int>(pending_.size()) - 1);
    }
    // Children come after their parent's graphics, so within a leaf they draw on top of it.
    for (int i = 0; i < o->childCount(); ++i)
        Walk(o->GetChild(i), ctx);
}

void RenderOrder::Build(Render::DrawList& list) const {
    struct Open {
        const Behaviour* mask;
        // Nothing marks a mask without a texture. It issues no command but keeps the stack in step
        // with each graphic's mask list, which is compared by position.
        enum { Clip, Layer, Nothing } kind;
    };
    std::vector<Open> open;
    auto close = [&] {
        if (open.back().kind == Open::Clip)
            list.PopClip();
        else if (open.back().kind == Open::Layer)
            list.EndMaskLayer();
        open.pop_back();
    };
    for (const DrawnGraphic& d : graphics_) {
        // Masks shared with the previous graphic stay open. Going from A, B to A, C closes only B
        // and opens C; closing runs from the innermost outwards, as the commands are nested.
        size_t common = 0;
        while (common < open.size() && common < d.masks.size() && open[common].mask == d.masks[common])
            ++common;
        while (open.size() > common)
            close();
        for (size_t i = common; i < d.masks.size(); ++i) {
            const Behaviour* m = d.masks[i];
            if (auto* rect = dynamic_cast<const RectMask2D*>(m)) {
                list.PushClip(rect->WorldClip());
                open.push_back({m, Open::Clip});
            } else if (auto* soft = dynamic_cast<const SoftMask*>(m)) {
                Render::MaskLayer layer;
                layer.texture = soft->MaskTexture(layer.uv);
                if (!layer.texture) {
                    open.push_back({m, Open::Nothing});
                    continue;
                }
                soft->transform().GetWorldCorners(layer.quad);
                list.BeginMaskLayer(std::move(layer));
                open.push_back({m, Open::Layer});
            }
        }
        if (!d.visible) continue;
        auto* renderer = dynamic_cast<Renderer2D*>(d.graphic);
        if (!renderer || renderer->maskInteraction == SpriteMaskInteraction::None) {
            // A material with a "_MaskTex" shows the graphic through that mask, over its rectangle.
            TexturePtr mask = d.graphic->material ? d.graphic->material->GetTexture("_MaskTex") : nullptr;
            if (mask && mask->destroyed()) mask = nullptr;
            if (mask) {
                Render::MaskLayer layer;
                layer.texture = mask;
                d.graphic->WorldCorners(layer.quad);
                list.BeginMaskLayer(std::move(layer));
            }
            d.graphic->Populate(list, d.tint);
            if (mask) list.EndMaskLayer();
            continue;
        }
        // A renderer shown inside or outside the sprite masks that act on its sorting position.
        std::vector<const SpriteMask*> masks;
        for (const SpriteMask* m : spriteMasks_)
            if (m->sprite && m->sprite->valid() && m->Affects(d.sortingLayer, d.sortingOrder))
                masks.push_back(m);
        const bool inside = renderer->maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
        if (masks.empty()) {
            // With no mask acting on it, a graphic meant for the inside is not drawn, while one
            // meant for the outside is drawn whole.
            if (!inside) d.graphic->Populate(list, d.tint);
            continue;
        }
        Render::MaskLayer layer;
        layer.kind = inside ? Render::MaskLayer::Kind::InsideMasks : Render::MaskLayer::Kind::OutsideMasks;
        layer.alphaCutoff = 1;
        for (const SpriteMask* m : masks)
            layer.alphaCutoff = std::min(layer.alphaCutoff, m->alphaCutoff);
        list.BeginMaskLayer(std::move(layer));
        // The quads up to EndMaskShapes form the mask; the graphic drawn after them, before the
        // layer ends, is what it acts on.
        list.BeginMaskShapes();
        for (const SpriteMask* m : masks) {
            Vector2 q[4];
            m->Quad(q);
            // Opaque white leaves the sprite's own alpha to shape the mask.
            list.AddQuad(m->sprite->texture(), q, m->sprite->uv(), {255, 255, 255, 255});
        }
        list.EndMaskShapes();
        d.graphic->Populate(list, d.tint);
        list.EndMaskLayer();
    }
    // Closes what the last graphic left open, so that each clip and layer begun is also ended.
    while (!open.empty())
        close();
}

} // namespace Engine::UI
