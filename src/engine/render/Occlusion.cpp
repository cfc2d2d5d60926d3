/*
 * Finds the commands that later opaque quads cover completely. Find walks the commands from last
 * to first, tests each one's pixel bounds against the occluders gathered so far, then adds the
 * command's own opaque quads to them; Hidden answers from the result. Roundings lean to the side
 * of drawing: the bounds of what might be hidden are taken generously, those of an occluder
 * exactly.
 */
#include "engine/render/Occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Render {
namespace {
// The largest value, so that Hidden's comparison with a limit fails for a command nothing covers.
constexpr size_t kNone = std::numeric_limits<size_t>::max();
constexpr size_t kMostOccluders = 8; // the largest ones; the rest are rarely what hides anything

IntRect Intersect(const IntRect& a, const IntRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Inside(const IntRect& inner, const IntRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Widened before multiplying, so the product is computed as a long.
long Area(const IntRect& r) {
    return static_cast<long>(r.w) * r.h;
}
} // namespace

void Occlusion::Find(const DrawList& list, const std::vector<Vertex>& screen, float scale, int screenW,
                     int screenH, const std::function<bool(const Texture2D&)>& opaque) {
    const auto& cmds = list.commands();
    const auto& idx = list.indices();
    coveredBy_.assign(cmds.size(), kNone);
    occluders_.clear();
    const IntRect all{0, 0, screenW, screenH};
    for (size_t c = cmds.size(); c-- > 0;) {
        const DrawCommand& cmd = cmds[c];
        // Content of a mask layer and mask shapes neither hide nor get hidden here; their
        // coveredBy_ stays kNone.
        if (cmd.layer >= 0 || cmd.maskShape || cmd.indexCount == 0) continue;
        // The pixels the device may draw: the clip (as the renderer sets it) and the screen.
        IntRect bounds = all;
        if (cmd.clip) {
            const Rect& r = *cmd.clip;
            // Grown outwards to whole pixels, with y turned over: the clip's upper edge, yMax,
            // gives the smaller screen y.
            const int x0 = static_cast<int>(std::floor(r.xMin() * scale));
            const int y0 = static_cast<int>(std::floor(screenH - r.yMax() * scale));
            const int x1 = static_cast<int>(std::ceil(r.xMax() * scale));
            const int y1 = static_cast<int>(std::ceil(screenH - r.yMin() * scale));
            bounds = Intersect(bounds, {x0, y0, x1 - x0, y1 - y0});
        }
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int i = 0; i < cmd.indexCount; ++i) {
            const Vector2 p = screen[idx[cmd.firstIndex + i]].position;
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        const int bx0 = static_cast<int>(std::floor(x0)), by0 = static_cast<int>(std::floor(y0));
        // One pixel more than the rounded bounds need, as a margin: x from 2.3 to 5.5 gives 2 to 6
        // inclusive. Too large a rectangle only means that less is skipped.
        const IntRect drawn = Intersect(bounds, {bx0, by0, static_cast<int>(std::ceil(x1)) - bx0 + 1,
                                                 static_cast<int>(std::ceil(y1)) - by0 + 1});
        // Hidden by the earliest later occluder that contains all of it.
        for (const Occluder& o : occluders_)
            if (Inside(drawn, o.rect)) coveredBy_[c] = std::min(coveredBy_[c], o.command);

        // Its own opaque quads hide what comes before it.
        if (cmd.texture && !opaque(*cmd.texture)) continue;
        // Comes after the test above, so a command cannot count as hidden by its own quads.
        for (int i = 0; i + 5 < cmd.indexCount; i += 6) {
            const int* q = &idx[cmd.firstIndex + i];
            const int b = q[0];
            // Only the index pattern of DrawList::AddQuad is taken. Other triangles hide nothing,
            // which costs some drawing but no correctness.
            if (q[1] != b + 1 || q[2] != b + 2 || q[3] != b || q[4] != b + 2 || q[5] != b + 3) continue;
            const Vertex* v = &screen[b]; // bottom left, top left, top right, bottom right
            // Exact comparison on purpose: a quad tilted even slightly does not fill its bounding
            // rectangle. All four corners need full alpha, as colours are blended between them.
            if (v[0].position.x != v[1].position.x || v[2].position.x != v[3].position.x ||
                v[1].position.y != v[2].position.y || v[0].position.y != v[3].position.y ||
                v[0].color.a != 255 || v[1].color.a != 255 || v[2].color.a != 255 || v[3].color.a != 255)
                continue;
            // The pixels whose centres the quad covers, as the device fills them.
            const float qx0 = std::min(v[1].position.x, v[2].position.x),
                        qx1 = std::max(v[1].position.x, v[2].position.x);
            const float qy0 = std::min(v[1].position.y, v[0].position.y),
                        qy1 = std::max(v[1].position.y, v[0].position.y);
            // A pixel belongs to the quad if its centre, at .5, lies inside: 2.3 to 5.6 gives
            // ceil(1.8) = 2 and ceil(5.1) = 6, so pixels 2 to 5.
            const int px0 = static_cast<int>(std::ceil(qx0 - 0.5f)),
                      px1 = static_cast<int>(std::ceil(qx1 - 0.5f));
            const int py0 = static_cast<int>(std::ceil(qy0 - 0.5f)),
                      py1 = static_cast<int>(std::ceil(qy1 - 0.5f));
            const IntRect rect = Intersect(bounds, {px0, py0, px1 - px0, py1 - py0});
            if (rect.empty()) continue;
            if (occluders_.size() < kMostOccluders) {
                occluders_.push_back({rect, c});
                continue;
            }
            // With the list full, a larger quad replaces the smallest. Commands already found
            // hidden by the replaced one stay hidden, as coveredBy_ is separate.
            auto smallest = std::min_element(
                occluders_.begin(), occluders_.end(),
                [](const Occluder& a, const Occluder& b) { return Area(a.rect) < Area(b.rect); });
            if (Area(smallest->rect) < Area(rect)) *smallest = {rect, c};
        }
    }
}

} // namespace Engine::Render
