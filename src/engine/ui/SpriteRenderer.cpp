/*
 * Builds the world quads of sprites and masks and reads their sorting settings from templates.
 * Renderers and masks share SpriteQuad, so the same sprite and transform cover the same area in
 * both. Layer names are kept as text and turned into indices only when a mask with a custom range
 * is tested.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/ui/SortingLayer.h"

namespace Engine::UI {
namespace {
// The quad of a sprite in its object's rectangle, or at native size around its pivot.
void SpriteQuad(const RectTransform& t, const SpritePtr& sprite, Vector2 out[4]) {
    Rect r = t.rect();
    if ((r.width <= 0 || r.height <= 0) && sprite) {
        // A size of 256 at 200 pixels per unit becomes 128 units, and a pivot of 0.5 puts the left
        // edge at -64.
        const Vector2 size = sprite->size() * (100.f / sprite->pixelsPerUnit());
        r = {-sprite->pivot().x * size.x, -sprite->pivot().y * size.y, size.x, size.y};
    }
    const Matrix2D m = t.localToWorld();
    // The corners go around from lower left through upper left, the order Populate passes on to
    // AddQuad.
    out[0] = m.MultiplyPoint({r.xMin(), r.yMin()});
    out[1] = m.MultiplyPoint({r.xMin(), r.yMax()});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax()});
    out[3] = m.MultiplyPoint({r.xMax(), r.yMin()});
}

SpriteMaskInteraction ParseInteraction(const std::string& s, SpriteMaskInteraction fallback) {
    if (s == "None") return SpriteMaskInteraction::None;
    if (s == "VisibleInsideMask") return SpriteMaskInteraction::VisibleInsideMask;
    if (s == "VisibleOutsideMask") return SpriteMaskInteraction::VisibleOutsideMask;
    return fallback;
}
} // namespace

void Renderer2D::Deserialize(TemplateReader& reader) {
    Graphic::Deserialize(reader);
    // Read after the base class, so that without the key these graphics do not take pointer hits.
    raycastTarget = reader.Bool("raycastTarget", false);
    reader.Read("sortingLayer", sortingLayerName);
    reader.Read("sortingOrder", sortingOrder);
    maskInteraction = ParseInteraction(reader.String("maskInteraction"), maskInteraction);
}

void SpriteRenderer::Quad(Vector2 out[4]) const {
    SpriteQuad(transform(), sprite, out);
}

void SpriteRenderer::Populate(Render::DrawList& list, const Color& tint) {
    if (!sprite || !sprite->valid()) return;
    Vector2 q[4];
    Quad(q);
    Rect uv = sprite->uv();
    // Starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75 with width
    // -0.5. The quad itself stays put.
    if (flipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
    if (flipY) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
    list.AddQuad(sprite->texture(), q, uv, Render::ToColor32(color * tint));
}

void SpriteRenderer::Deserialize(TemplateReader& reader) {
    Renderer2D::Deserialize(reader);
    if (reader.Has("sprite")) sprite = reader.Sprite("sprite");
    reader.Read("flipX", flipX);
    reader.Read("flipY", flipY);
}

bool SpriteMask::Affects(int layerIndex, int order) const {
    if (!isCustomRangeActive) return true;
    // IndexOf adds an unknown layer name to the shared list, so this test can extend it.
    const int front = SortingLayer::IndexOf(frontSortingLayerName),
              back = SortingLayer::IndexOf(backSortingLayerName);
    // The layer outweighs any order, negative ones included: layer 1 with order -5 still sorts
    // above layer 0 with the largest int.
    const auto key = [](int layer, int o) { return static_cast<long long>(layer) * (1LL << 32) + o; };
    const long long k = key(layerIndex, order);
    // The back limit is excluded and the front one included. Within one layer, back 0 and front 10
    // cover orders 1 to 10.
    return k > key(back, backSortingOrder) && k <= key(front, frontSortingOrder);
}

void SpriteMask::Quad(Vector2 out[4]) const {
    SpriteQuad(transform(), sprite, out);
}

void SpriteMask::Deserialize(TemplateReader& reader) {
    if (reader.Has("sprite")) sprite = reader.Sprite("sprite");
    reader.Read("alphaCutoff", alphaCutoff);
    reader.Read("isCustomRangeActive", isCustomRangeActive);
    reader.Read("frontSortingLayer", frontSortingLayerName);
    reader.Read("backSortingLayer", backSortingLayerName);
    reader.Read("frontSortingOrder", frontSortingOrder);
    reader.Read("backSortingOrder", backSortingOrder);
}

void SortingGroup::Deserialize(TemplateReader& reader) {
    reader.Read("sortingLayer", sortingLayerName);
    reader.Read("sortingOrder", sortingOrder);
}

} // namespace Engine::UI
