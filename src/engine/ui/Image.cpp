/*
 * Builds the triangles for a sprite drawn whole, nine-sliced, tiled or partly filled, and tests
 * pointer hits against the sprite's alpha. Populate picks a builder by type; the builder appends
 * vertices in the rectangle's local space, and AddLocal moves them to world space and adds them to
 * the draw list. Hit testing goes the other way: world point to local point, to a fraction of the
 * sprite, to one texel. Drawing and hit testing share DrawnRect and the same border scale, so a
 * change to one must be matched in the other.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/DeviceTextures.h"
#include "engine/resources/Template.h"

#include <cmath>

namespace Engine::UI {
namespace {
using Render::Vertex;
constexpr float kPi = 3.14159265358979f;

// Without a valid sprite the whole unit square is used.
Rect SpriteUV(const SpritePtr& s) {
    return s && s->valid() ? s->uv() : Rect{0, 0, 1, 1};
}

// A quad from a local rectangle and a uv rectangle.
void PushQuad(std::vector<Vertex>& v, std::vector<uint16_t>& idx, Rect r, Rect uv, Color32 c) {
    // Indices are offset by the vertices already present, so several quads can share one buffer.
    // They are 16-bit, which limits a buffer to 65,536 vertices.
    const auto base = static_cast<uint16_t>(v.size());
    v.push_back({{r.xMin(), r.yMin()}, c, {uv.xMin(), uv.yMin()}});
    v.push_back({{r.xMin(), r.yMax()}, c, {uv.xMin(), uv.yMax()}});
    v.push_back({{r.xMax(), r.yMax()}, c, {uv.xMax(), uv.yMax()}});
    v.push_back({{r.xMax(), r.yMin()}, c, {uv.xMax(), uv.yMin()}});
    // Two triangles share the diagonal from bottom left to top right.
    for (int i : {0, 1, 2, 0, 2, 3})
        idx.push_back(static_cast<uint16_t>(base + i));
}

// Where a ray from c (inside or on the unit square) leaves the square.
Vector2 RayExit(Vector2 c, float angle) {
    // Finds the distance to each side the ray heads for and keeps the smallest. From (0.5, 0.5) at
    // angle 0 only the right side counts: t = 0.5, giving (1, 0.5). Directions almost parallel to
    // a side skip it, which avoids dividing by nearly zero, and the clamp removes rounding
    // overshoot.
    const Vector2 d{std::cos(angle), std::sin(angle)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return {Mathf::Clamp01(c.x + d.x * t), Mathf::Clamp01(c.y + d.y * t)};
}

// The radial fill as a fan in unit-square coordinates: centre, then boundary points in order.
std::vector<Vector2> RadialFan(Image::FillMethod method, int origin, bool clockwise, float amount) {
    Vector2 centre{0.5f, 0.5f};
    float from = 0, range = 2 * kPi; // counter-clockwise start angle and the whole sweep
    if (method == Image::FillMethod::Radial90) {
        // Origins run bottom left, top left, top right, bottom right. Each start angle is chosen
        // so that the quarter turn from it stays inside the square: top left starts at -90 degrees
        // and ends at 0.
        static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float starts[4] = {0, -90, 180, 90};
        // The mask keeps any origin within the tables: 5 is read as 1.
        centre = corners[origin & 3];
        from = starts[origin & 3] * kPi / 180, range = kPi / 2;
    } else if (method == Image::FillMethod::Radial180) {
        // Origins run bottom, left, top, right, with the centre in the middle of that edge and the
        // half turn facing inwards.
        static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float starts[4] = {0, -90, 180, 90};
        centre = edges[origin & 3];
        from = starts[origin & 3] * kPi / 180, range = kPi;
    } else {
        // The centre stays in the middle; the origin only picks the starting direction: bottom,
        // left, top, right.
        static const float starts[4] = {-90, 180, 90, 0};
        from = starts[origin & 3] * kPi / 180;
    }
    const float sweep = range * Mathf::Clamp01(amount);
    // Counter-clockwise fills turn up from the start; clockwise ones down from the other end.
    float a0 = from, a1 = from + sweep;
    // A full circle starts at the same angle either way, so a clockwise fill ends its range there.
    // Quarter and half fills start from the opposite edge: Radial90 at bottom left with amount 0.5
    // covers 0 to 45 degrees counter-clockwise and 45 to 90 clockwise.
    if (clockwise) {
        a1 = method == Image::FillMethod::Radial360 ? from : from + range;
        a0 = a1 - sweep;
    }
    // Boundary points at both ends and at every square corner in between (edges are straight).
    std::vector<float> angles{a0};
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        const Vector2 d = corner - centre;
        // A corner that is itself the centre has no direction.
        if (d.magnitude() < 1e-6f) continue;
        float a = std::atan2(d.y, d.x);
        // Brings the angle into the turn that follows a0, so that comparing with a1 and sorting
        // both follow the sweep. A full Radial90 from bottom left has a0 = 0 and a1 = 90 degrees:
        // corner (1, 0) moves from 0 to 360 and drops out, (1, 1) at 45 is kept, and the fan
        // becomes (0, 0), (1, 0), (1, 1), (0, 1).
        while (a <= a0)
            a += 2 * kPi;
        while (a > a0 + 2 * kPi)
            a -= 2 * kPi;
        if (a < a1) angles.push_back(a);
    }
    // a0 is already first and must stay there; a1 is added after the sort for the same reason.
    std::sort(angles.begin() + 1, angles.end());
    angles.push_back(a1);
    std::vector<Vector2> fan{centre};
    for (float a : angles)
        fan.push_back(RayExit(centre, a));
    return fan;
}
} // namespace

Vector2 Image::SpriteUnits() const {
    if (!sprite) return {100, 100};
    // Pixels become canvas units at 100 units per pixelsPerUnit pixels: at 200 pixels per unit and
    // a multiplier of 1, a 64-pixel sprite measures 32 units. The lower limit on the multiplier
    // keeps a zero from dividing.
    const float k = 100.f / (sprite->pixelsPerUnit() * std::max(0.01f, pixelsPerUnitMultiplier));
    return sprite->size() * k;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    const Vector2 s = SpriteUnits();
    transform().SetSizeWithCurrentAnchors(true, s.x);
    transform().SetSizeWithCurrentAnchors(false, s.y);
}

Rect Image::DrawnRect() const {
    Rect r = transform().rect();
    // The height checks also protect the two divisions below.
    if (!preserveAspect || !sprite || sprite->size().y <= 0 || r.height <= 0) return r;
    const float spriteAspect = sprite->size().x / sprite->size().y;
    const float rectAspect = r.width / r.height;
    const Vector2 p = transform().pivot;
    // A sprite wider in proportion than the rectangle keeps the full width and loses height;
    // otherwise the reverse. The pivot shares out the spare space: a 200 by 100 sprite in a 100 by
    // 100 rectangle becomes 50 high, and a pivot of 0.5 moves it up by 25.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * p.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * p.x;
        r.width = w;
    }
    return r;
}

void Image::BuildSimple(std::vector<Vertex>& v, std::vector<uint16_t>& idx, Color32 c) const {
    PushQuad(v, idx, DrawnRect(), SpriteUV(sprite), c);
}

void Image::BuildSliced(std::vector<Vertex>& v, std::vector<uint16_t>& idx, Color32 c) const {
    // Without borders there is nothing to slice.
    if (!sprite || sprite->border().empty()) return BuildSimple(v, idx, c);
    const Rect r = transform().rect();
    const SpriteBorder b = sprite->border();
    const float k = 100.f / (sprite->pixelsPerUnit() * std::max(0.01f, pixelsPerUnitMultiplier));
    float l = b.left * k, rt = b.right * k, bt = b.bottom * k, tp = b.top * k;
    // Borders wider than the rectangle shrink in proportion.
    if (l + rt > r.width && l + rt > 0) {
        const float s = r.width / (l + rt);
        l *= s, rt *= s;
    }
    if (bt + tp > r.height && bt + tp > 0) {
        const float s = r.height / (bt + tp);
        bt *= s, tp *= s;
    }
    const Rect uv = SpriteUV(sprite);
    const Vector2 tex = sprite->texture() ? Vector2(static_cast<float>(sprite->texture()->width()),
                                                    static_cast<float>(sprite->texture()->height()))
                                          : Vector2(1, 1);
    // Four cut lines per axis bound the three columns and rows, in local units here and in texture
    // fractions below. Both sets must use the same order, since cell x, y takes its corners from
    // the same indices in each.
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bt, r.yMax() - tp, r.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + b.left / tex.x, uv.xMax() - b.right / tex.x, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + b.bottom / tex.y, uv.yMax() - b.top / tex.y, uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            // A zero border, or borders that fill the rectangle, leave cells with no area.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            PushQuad(v, idx, {xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                     {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, c);
        }
}

void Image::BuildTiled(std::vector<Vertex>& v, std::vector<uint16_t>& idx, Color32 c) const {
    const Rect r = transform().rect();
    const Vector2 tile = SpriteUnits();
    // This check also keeps the loops below from stepping by zero.
    if (!sprite || tile.x <= 0 || tile.y <= 0) return BuildSimple(v, idx, c);
    const Rect uv = SpriteUV(sprite);
    // A cap keeps a tiny tile in a huge rectangle from making millions of quads.
    const float tw = std::max(tile.x, r.width / 64), th = std::max(tile.y, r.height / 64);
    // The cap limits each axis to about 64 tiles, so roughly 4,096 quads and 16,384 vertices,
    // which 16-bit indices can address.
    for (float y = r.yMin(); y < r.yMax(); y += th)
        for (float x = r.xMin(); x < r.xMax(); x += tw) {
            const float w = std::min(tw, r.xMax() - x), h = std::min(th, r.yMax() - y);
            // The last tile in a row or column is cut, not squeezed: a width of 250 with tiles of
            // 100 gives 100, 100 and 50, and the last quad takes half of the uv width.
            PushQuad(v, idx, {x, y, w, h}, {uv.x, uv.y, uv.width * w / tw, uv.height * h / th}, c);
        }
}

void Image::BuildFilled(std::vector<Vertex>& v, std::vector<uint16_t>& idx, Color32 c) const {
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    const Rect r = DrawnRect();
    const Rect uv = SpriteUV(sprite);
    // Maps a point of the unit square to the same relative place in the rectangle and in the uv,
    // so a fill uncovers the picture without stretching it.
    auto at = [&](Vector2 n) {
        return Vertex{
            {r.x + n.x * r.width, r.y + n.y * r.height}, c, {uv.x + n.x * uv.width, uv.y + n.y * uv.height}};
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // The visible part in unit coordinates. A horizontal fill of 0.25 from origin 1 has x =
        // 0.75 and width 0.25, the right quarter of both the rectangle and the sprite.
        Rect n{0, 0, 1, 1};
        if (fillMethod == FillMethod::Horizontal) {
            n.width = amount;
            if (fillOrigin == 1) n.x = 1 - amount;
        } else {
            n.height = amount;
            if (fillOrigin == 1) n.y = 1 - amount;
        }
        const Rect local{r.x + n.x * r.width, r.y + n.y * r.height, n.width * r.width, n.height * r.height};
        const Rect part{uv.x + n.x * uv.width, uv.y + n.y * uv.height, n.width * uv.width,
                        n.height * uv.height};
        return PushQuad(v, idx, local, part, c);
    }
    const auto fan = RadialFan(fillMethod, fillOrigin, fillClockwise, amount);
    const auto base = static_cast<uint16_t>(v.size());
    for (const Vector2& p : fan)
        v.push_back(at(p));
    // Each triangle joins the centre to two neighbouring boundary points: a fan of four points
    // gives 0, 1, 2 and 0, 2, 3.
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        for (size_t k : {size_t{0}, i, i + 1})
            idx.push_back(static_cast<uint16_t>(base + k));
}

void Image::AddLocal(Render::DrawList& list, std::vector<Vertex>& vertices,
                     const std::vector<uint16_t>& indices) const {
    const Matrix2D m = transform().localToWorld();
    for (Vertex& w : vertices) // local to world in place: nothing allocated per draw
        w.position = m.MultiplyPoint(w.position);
    // A null texture stands for an image without a sprite.
    list.AddTriangles(sprite && sprite->valid() ? sprite->texture() : nullptr, vertices, indices);
}

void Image::Populate(Render::DrawList& list, const Color& tint) {
    if (sprite && !sprite->valid()) return; // the texture is gone: nothing to show
    const Color32 c = Render::ToColor32(color * tint);
    // Alpha is tested after conversion to bytes, so a fade that has reached zero adds no
    // triangles.
    if (c.a == 0) return;
    // Kept per thread and cleared on each call, so their capacity is reused from one image to the
    // next.
    thread_local std::vector<Vertex> v;
    thread_local std::vector<uint16_t> idx;
    v.clear();
    idx.clear();
    switch (type) {
    case Type::Simple:
        BuildSimple(v, idx, c);
        break;
    case Type::Sliced:
        BuildSliced(v, idx, c);
        break;
    case Type::Tiled:
        BuildTiled(v, idx, c);
        break;
    case Type::Filled:
        BuildFilled(v, idx, c);
        break;
    }
    AddLocal(list, v, idx);
}

// The alpha of a texel (y up), from the texture's own pixels or, once they live on the device
// alone, read back from there; opaque when neither has it.
float Image::TexelAlpha(const Texture2D& tex, int x, int y) const {
    // This format stores no alpha, so every texel is opaque.
    if (tex.format() == TextureFormat::RGB24) return 1;
    if (tex.isReadable()) return tex.GetPixel(x, y).a / 255.f;
    std::vector<uint8_t> texel;
    // The row is flipped because the read-back counts from the top: in a texture 64 high, y = 0
    // reads row 63.
    if (Render::ReadPixelsOf(tex, {x, tex.height() - 1 - y, 1, 1}, texel) && !texel.empty())
        return texel.back() / 255.f; // alpha is the last byte of RGBA32 and the only one of Alpha8
    // Logged once per image, as hit tests repeat with pointer input. The texel then counts as
    // opaque.
    if (!ReadableWarned_)
        Debug::LogError("Image '" + name() + "': the texture's pixels cannot be read for alpha hit testing");
    ReadableWarned_ = true;
    return 1;
}

bool Image::IsRaycastLocationValid(Vector2 world) const {
    // A threshold of zero or less turns the alpha test off, and the rectangle alone decides.
    if (alphaHitTestMinimumThreshold <= 0 || !sprite || !sprite->valid()) return true;
    const Texture2D& tex = *sprite->texture();
    const Rect r = DrawnRect();
    const Vector2 local = transform().InverseTransformPoint(world);
    // With preserveAspect the drawn area can be smaller than the rectangle; the empty margin does
    // not hit.
    if (!r.Contains(local)) return false;
    Vector2 n{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
    if (type == Type::Sliced && !sprite->border().empty()) {
        // Through the nine-slice: borders map one to one, the middle stretches.
        const SpriteBorder b = sprite->border();
        const float k = 100.f / (sprite->pixelsPerUnit() * std::max(0.01f, pixelsPerUnitMultiplier));
        // Undoes the slicing on one axis and returns a fraction of the sprite. With size 100,
        // borders of 10 and a 30-pixel source with borders of 10, p = 5 gives 5/30, inside the
        // border, and p = 50 is halfway through the middle, giving 15/30.
        auto axis = [](float p, float size, float lo, float hi, float srcSize, float srcLo, float srcHi) {
            if (p < lo) return (p / lo) * (srcLo / srcSize);
            if (p > size - hi) return 1 - ((size - p) / hi) * (srcHi / srcSize);
            const float mid = (p - lo) / std::max(1e-3f, size - lo - hi);
            return (srcLo + mid * (srcSize - srcLo - srcHi)) / srcSize;
        };
        const Vector2 px = sprite->size();
        const float lx = local.x - r.x, ly = local.y - r.y;
        n.x = axis(lx, r.width, b.left * k, b.right * k, px.x, b.left, b.right);
        n.y = axis(ly, r.height, b.bottom * k, b.top * k, px.y, b.bottom, b.top);
    }
    const Rect sr = sprite->rect();
    // The fraction is applied within the sprite's own area of the texture: an area starting at 64
    // and 32 wide turns 0.5 into texel 80. The clamp covers a fraction of 1 at the texture's edge,
    // which would land one texel outside.
    const int x = std::clamp(static_cast<int>(sr.x + n.x * sr.width), 0, tex.width() - 1);
    const int y = std::clamp(static_cast<int>(sr.y + n.y * sr.height), 0, tex.height() - 1);
    return TexelAlpha(tex, x, y) >= alphaHitTestMinimumThreshold;
}

void Image::Deserialize(TemplateReader& reader) {
    Graphic::Deserialize(reader);
    if (reader.Has("sprite")) sprite = reader.Sprite("sprite");
    // Positions in these tables are cast straight to the enums, so they must keep the enums'
    // order. A name that matches no entry leaves the field unchanged.
    static const char* types[] = {"Simple", "Sliced", "Tiled", "Filled"};
    static const char* methods[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
    const std::string t = reader.String("imageType", "Simple");
    for (int i = 0; i < 4; ++i)
        if (t == types[i]) type = static_cast<Type>(i);
    const std::string m = reader.String("fillMethod", "Radial360");
    for (int i = 0; i < 5; ++i)
        if (m == methods[i]) fillMethod = static_cast<FillMethod>(i);
    fillAmount = Mathf::Clamp01(reader.Float("fillAmount", fillAmount));
    reader.Read("fillOrigin", fillOrigin);
    reader.Read("fillClockwise", fillClockwise);
    reader.Read("fillCenter", fillCenter);
    reader.Read("preserveAspect", preserveAspect);
    reader.Read("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
    reader.Read("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

TweenHandle DOFillAmount(Image* image, float amount, float duration) {
    // The setter goes through SetFillAmount, so the tween changes the amount the same way other
    // callers do.
    return Tweens::To(
        image, [image] { return image->fillAmount; }, [image](float a) { image->SetFillAmount(a); }, amount,
        duration);
}

} // namespace Engine::UI
