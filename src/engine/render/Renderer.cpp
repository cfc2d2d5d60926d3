/*
 * Draws a DrawList on a Device, reusing what stayed the same since earlier frames. Draw first lets
 * UpdateStaticLayer bring the static layer up to date, a screen-sized target with the leading part
 * of the list that did not change; it shows that and has DrawRange draw the remainder. DrawRange
 * hands nested mask layers to DrawLayer, which renders their content off screen, applies the mask
 * on the CPU in ComposeMask and caches the result by hash. These methods share mapped_, the
 * vertices in pixels for one offset at a time, and target_, so whoever changes either must restore
 * or recheck it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/texture/ImageCodec.h"

#include <cstring>
#include <fstream>

namespace Engine::Render {
namespace {
// Held once for all renderers: each Draw resets it, so lastFrame tells of whichever renderer drew
// last.
Renderer::FrameStats stats;
bool staticLayerEnabled = true;
bool occlusionEnabled = true;

// Affine map from screen pixels to the mask's 0..1 space, built from three corners.
struct InverseQuad {
    Matrix2D m;
    // Bottom left is the origin, the edges to bottom right and top left are the axes, so the
    // fourth corner is ignored and the quad is taken as a parallelogram. ComposeMask passes both
    // corners and points in canvas units.
    explicit InverseQuad(const Vector2 q[4]) {
        const Vector2 ox = q[3] - q[0], oy = q[1] - q[0];
        m = Matrix2D{ox.x, ox.y, oy.x, oy.y, q[0].x, q[0].y}.Inverse();
    }
    Vector2 operator()(Vector2 p) const { return m.MultiplyPoint(p); }
};

// The alpha of a mask texture's texel under (u, v) (v up); `data` is level 0, rows top first.
uint8_t SampleAlpha(const Texture2D& t, std::span<const uint8_t> data, float u, float v) {
    if (u < 0 || v < 0 || u >= 1 || v >= 1 || t.destroyed()) return 0;
    // Picks the nearest texel without blending; the min guards against u * width rounding up to
    // width. For v the row is turned over: at height 4, v = 0.1 falls in row 0 from the bottom,
    // which is row 3 of the data.
    const int x = std::min(t.width() - 1, static_cast<int>(u * t.width()));
    const int y =
        t.height() - 1 - std::min(t.height() - 1, static_cast<int>(v * t.height())); // rows top first
    const size_t i = static_cast<size_t>(y) * t.width() + x;
    switch (t.format()) {
    case TextureFormat::RGBA32:
        // The size is checked first, so a mask whose pixels could not be had counts as alpha 0
        // instead of being read past its end.
        return data.size() > i * 4 + 3 ? data[i * 4 + 3] : 0;
    case TextureFormat::Alpha8:
        return data.size() > i ? data[i] : 0;
    case TextureFormat::RGB24:
        return data.size() > i * 3 ? data[i * 3] : 0; // grey masks: red as alpha
    }
    return 0;
}

} // namespace

Renderer::Renderer(Device& device) : device_(device), textures_(device) {}

const Renderer::FrameStats& Renderer::lastFrame() {
    return stats;
}

void Renderer::SetStaticLayerEnabled(bool enabled) {
    staticLayerEnabled = enabled;
}

void Renderer::SetOcclusionCullingEnabled(bool enabled) {
    occlusionEnabled = enabled;
}

// Frees what the renderer made itself. The device textures in textures_ go afterwards, in that
// member's own destructor, so the device has to outlive the renderer.
Renderer::~Renderer() {
    device_.DestroyTexture(staticLayer_);
    for (auto& [k, l] : layerCache_)
        device_.DestroyTexture(l.texture);
}
void Renderer::MapVertices(const DrawList& list, Vector2 offset) {
    const auto& src = list.vertices();
    mapped_.resize(src.size());
    const float h = static_cast<float>(screenH_);
    for (size_t i = 0; i < src.size(); ++i) {
        mapped_[i] = src[i];
        // Turns y over and moves the origin to the target's corner: on a screen 600 high at scale
        // 2, canvas y 100 becomes 600 - 200 = 400, and in a layer that starts at row 300 it
        // becomes 100.
        mapped_[i].position = {src[i].position.x * scale_ - offset.x,
                               h - src[i].position.y * scale_ - offset.y};
        mapped_[i].uv.y = 1 - src[i].uv.y; // the list's v runs up, the device's down from the top row
    }
    // Callers compare this with the offset they need, to avoid mapping again; it must match the
    // contents of mapped_.
    mappedOffset_ = offset;
}

void Renderer::SetClip(const DrawCommand& cmd, Vector2 offset) {
    if (!cmd.clip) {
        device_.SetClip(nullptr);
        return;
    }
    const Rect& c = *cmd.clip;
    // Rounded outwards so that partly covered edge pixels are still drawn: canvas x 1 to 3 at
    // scale 1.5 is 1.5 to 4.5 and becomes 1 to 5. Occlusion::Find rounds its clips the same way
    // and has to stay in step.
    const int x0 = static_cast<int>(std::floor(c.xMin() * scale_ - offset.x));
    const int y0 = static_cast<int>(std::floor(screenH_ - c.yMax() * scale_ - offset.y));
    const int x1 = static_cast<int>(std::ceil(c.xMax() * scale_ - offset.x));
    const int y1 = static_cast<int>(std::ceil(screenH_ - c.yMin() * scale_ - offset.y));
    const IntRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    device_.SetClip(&r);
}

void Renderer::SetTarget(DeviceTexture* target) {
    target_ = target;
    device_.SetTarget(target);
}

// Climbs from the command's layer through its parents, so content of nested layers counts too.
// With -1 for the layer the answer is yes for any command.
bool Renderer::InLayer(const DrawList& list, int commandLayer, int layer) const {
    for (int l = commandLayer; l >= 0; l = list.layers()[l].parent)
        if (l == layer) return true;
    return layer < 0;
}

void Renderer::DrawCommands(const DrawList& list, const DrawCommand& cmd, DeviceTexture* texture, int from,
                            int to) {
    device_.DrawTriangles(texture, mapped_.data(), static_cast<int>(mapped_.size()),
                          list.indices().data() + cmd.firstIndex + from, to - from, BlendMode::Blend);
    ++drawCalls_;
}

// Draws commands begin to end - 1 that belong to the given layer, composing nested layers where
// they occur. skip leaves out the first indices of command begin, and tail adds that many of
// command end: begin 3, end 5, skip 12 and tail 6 draw command 3 from index 12, all of 4 and the
// first 6 indices of 5. With begin equal to end, both apply to the same command. Commands before
// hiders may hide others; 0 turns that off, as inside mask layers.
void Renderer::DrawRange(const DrawList& list, size_t begin, size_t end, int layer, Vector2 offset,
                         size_t hiders, int skip, int tail) {
    if (mappedOffset_ != offset) MapVertices(list, offset);
    const auto& cmds = list.commands();
    const size_t last = tail > 0 ? end + 1 : end;
    for (size_t i = begin; i < last;) {
        const DrawCommand& cmd = cmds[i];
        if (cmd.layer != layer) { // a nested layer: drawn off screen, then composed here
            int child = cmd.layer;
            // Climbs to the layer directly below the current one: if layer 1 lies in layer 0, a
            // command of layer 1 met on the screen level starts layer 0, and layer 1 is met again
            // while that one is drawn.
            while (list.layers()[child].parent != layer)
                child = list.layers()[child].parent;
            i = DrawLayer(list, i, child, offset);
            // Drawing the layer may have mapped the vertices for its own offset.
            if (mappedOffset_ != offset) MapVertices(list, offset);
            continue;
        }
        const size_t index = i++;
        const int from = index == begin ? skip : 0, to = index == end ? tail : cmd.indexCount;
        if (cmd.maskShape || to <= from) continue;
        // Tested before the texture is asked for, so content that cannot be seen causes no upload.
        if (Culled(list, cmd, offset)) {
            ++stats.culled;
            continue;
        }
        if (occlusionEnabled && hiders > 0 && !occlusionFound_) {
            // Worked out once a frame, at the first command that could be hidden (a frame shown
            // whole from the static layer needs none); the vertices are in screen pixels here.
            occlusion_.Find(list, mapped_, scale_, screenW_, screenH_,
                            [this](const Texture2D& t) { return textures_.Opaque(t); });
            occlusionFound_ = true;
        }
        if (occlusionEnabled && occlusion_.Hidden(index, hiders)) {
            ++stats.occluded;
            continue;
        }
        DeviceTexture* tex = cmd.texture ? textures_.For(cmd.texture) : nullptr;
        if (cmd.texture && !tex) continue;
        SetClip(cmd, offset);
        DrawCommands(list, cmd, tex, from, to);
    }
    // Leaves no clip behind for whatever is drawn next.
    device_.SetClip(nullptr);
}

// Fingerprint of everything the commands draw: each byte is xored in and then multiplied, so the
// order counts as well. Textures go in as address and contentRevision, not as pixels.
uint64_t Renderer::LayerHash(const DrawList& list, size_t begin, size_t end) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    const auto& cmds = list.commands();
    for (size_t i = begin; i < end; ++i) {
        const DrawCommand& c = cmds[i];
        const Texture2D* t = c.texture.get();
        const uint64_t rev = t ? t->contentRevision() : 0;
        mix(&t, sizeof t);
        mix(&rev, sizeof rev);
        if (c.clip) mix(&*c.clip, sizeof(Rect));
        // Mixes in the vertices the indices point to, not the indices. A layer therefore keeps its
        // hash when earlier content grows and merely shifts its place in the shared arrays.
        for (int k = 0; k < c.indexCount; ++k)
            mix(&list.vertices()[list.indices()[c.firstIndex + k]], sizeof(Vertex));
    }
    mix(&scale_, sizeof scale_);
    return h;
}

// Shows one mask layer, from the cache if nothing changed, and returns the index of the first
// command after it, where DrawRange goes on. The content is drawn to a temporary target, read
// back, masked in memory and uploaded as an ordinary texture.
size_t Renderer::DrawLayer(const DrawList& list, size_t begin, int layer, Vector2 parentOffset) {
    const auto& cmds = list.commands();
    size_t end = begin;
    // The layer's commands, nested ones included, are taken as one unbroken run; the first command
    // outside ends it.
    while (end < cmds.size() && cmds[end].layer >= 0 && InLayer(list, cmds[end].layer, layer))
        ++end;
    const MaskLayer& mask = list.layers()[layer];

    // Bounds in screen pixels: the mask quad, or the whole screen for shape masks.
    int x0 = 0, y0 = 0, x1 = screenW_, y1 = screenH_;
    if (mask.kind == MaskLayer::Kind::Texture) {
        float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
        for (const Vector2& q : mask.quad) {
            const Vector2 s{q.x * scale_, screenH_ - q.y * scale_};
            minx = std::min(minx, s.x), maxx = std::max(maxx, s.x), miny = std::min(miny, s.y),
            maxy = std::max(maxy, s.y);
        }
        // Cut to the screen, so the targets are never larger than it. A mask lying wholly outside
        // leaves no size, and the layer is skipped below.
        x0 = std::max(0, static_cast<int>(std::floor(minx))),
        y0 = std::max(0, static_cast<int>(std::floor(miny)));
        x1 = std::min(screenW_, static_cast<int>(std::ceil(maxx))),
        y1 = std::min(screenH_, static_cast<int>(std::ceil(maxy)));
    }
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return end;

    // Keyed by the layer's index in this frame's list. If another layer takes over the index, the
    // hash differs and the picture is made again.
    CachedLayer& cache = layerCache_[layer];
    cache.used = true;
    uint64_t hash = LayerHash(list, begin, end);
    const uint64_t geometry[4] = {static_cast<uint64_t>(x0), static_cast<uint64_t>(y0),
                                  static_cast<uint64_t>(w), static_cast<uint64_t>(h)};
    // The place is part of the hash as well: vertices are mapped relative to x0 and y0, and the
    // mask is cut at the screen's edges.
    for (uint64_t g : geometry)
        hash = (hash ^ g) * 1099511628211ull;
    if (mask.texture)
        hash = (hash ^ mask.texture->revision() ^ reinterpret_cast<uintptr_t>(mask.texture.get())) * 31;

    if (!cache.texture || cache.hash != hash || cache.width != w || cache.height != h) {
        DeviceTexture* previous = target_;
        DeviceTexture* target = device_.CreateTarget(w, h);
        if (!target) { // no off-screen target: the content is shown unmasked rather than lost
            if (!maskFallbackWarned_)
                Debug::LogWarning(
                    "Renderer: no off-screen target for a mask; masked content is drawn unmasked");
            maskFallbackWarned_ = true;
            // Uses the parent's offset, since this goes straight to the parent's target. DrawRange
            // leaves out the mask shapes, so they do not become visible.
            DrawRange(list, begin, end, layer, parentOffset, 0);
            return end;
        }
        SetTarget(target);
        device_.Clear({0, 0, 0, 0});
        const Vector2 offset{static_cast<float>(x0), static_cast<float>(y0)};
        DrawRange(list, begin, end, layer, offset, 0);
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        // Read while the temporary target is still set; only then is the previous one put back and
        // the temporary one destroyed.
        device_.ReadPixels({0, 0, w, h}, rgba.data());
        SetTarget(previous);
        device_.DestroyTexture(target);
        ComposeMask(list, mask, x0, y0, w, h, rgba);
        // A texture of the same size is filled again rather than replaced.
        if (cache.texture && (cache.width != w || cache.height != h)) {
            device_.DestroyTexture(cache.texture);
            cache.texture = nullptr;
        }
        if (!cache.texture) cache.texture = device_.CreateTexture(w, h, TextureFormat::RGBA32);
        if (!cache.texture) return end;
        device_.UpdateTexture(cache.texture, rgba.data(), w * 4);
        cache.width = w, cache.height = h, cache.hash = hash;
    }
    // The bounds are in screen pixels, but the parent may itself be a layer that starts elsewhere,
    // hence the offset.
    DrawTexturedRect(cache.texture,
                     {x0 - static_cast<int>(parentOffset.x), y0 - static_cast<int>(parentOffset.y), w, h});
    ++drawCalls_;
    return end;
}

void Renderer::DrawTexturedRect(DeviceTexture* texture, const IntRect& r, BlendMode blend) {
    const auto x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const auto x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
    const Color32 white{255, 255, 255, 255};
    // As DrawList::AddQuad lays a quad out: bottom left, top left, top right, bottom right.
    const Vertex quad[4] = {{{x0, y1}, white, {0, 1}},
                            {{x0, y0}, white, {0, 0}},
                            {{x1, y0}, white, {1, 0}},
                            {{x1, y1}, white, {1, 1}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    device_.SetClip(nullptr); // switching targets may bring back an older clip
    device_.DrawTriangles(texture, quad, 4, kIndices, 6, blend);
}

// Turns the layer's pixels into straight colour and multiplies their alpha by the mask, in place.
// For shape masks the shapes are first drawn to a target of the same size and place, so a pixel of
// coverage matches the same pixel of rgba.
void Renderer::ComposeMask(const DrawList& list, const MaskLayer& mask, int x0, int y0, int w, int h,
                           std::vector<uint8_t>& rgba) {
    // Content drawn over transparent black holds colour times alpha; undo that, then apply the mask.
    std::vector<uint8_t> coverage;
    if (mask.kind != MaskLayer::Kind::Texture) {
        DeviceTexture* previous = target_;
        DeviceTexture* target = device_.CreateTarget(w, h);
        if (target) {
            SetTarget(target);
            device_.Clear({0, 0, 0, 0});
            // Mapped without comparing offsets; DrawRange checks mappedOffset_ again after each
            // nested layer.
            MapVertices(list, {static_cast<float>(x0), static_cast<float>(y0)});
            device_.SetClip(nullptr);
            // The shapes are drawn without a clip, and their alpha adds up to the coverage.
            for (int i = mask.maskCommandsBegin; i < mask.maskCommandsEnd; ++i) {
                const DrawCommand& cmd = list.commands()[i];
                DrawCommands(list, cmd, cmd.texture ? textures_.For(cmd.texture) : nullptr, 0,
                             cmd.indexCount);
            }
            coverage.resize(static_cast<size_t>(w) * h * 4);
            device_.ReadPixels({0, 0, w, h}, coverage.data());
            SetTarget(previous);
            device_.DestroyTexture(target);
        }
    }
    // Alpha above this counts as covered: a cutoff of 0.5 gives 127, so 128 is the first value
    // that does.
    const int cutoff = static_cast<int>(Mathf::Clamp01(mask.alphaCutoff) * 255);
    const InverseQuad toMask(mask.quad);
    std::span<const uint8_t> maskPixels;
    if (mask.texture && mask.texture->hasPixels())
        maskPixels = mask.texture->GetRawTextureData();
    else if (mask.texture &&
             ReadPixelsOf(*mask.texture, {0, 0, mask.texture->width(), mask.texture->height()}, maskPixels_))
        maskPixels = maskPixels_;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Nothing to show, and the division by alpha below would fail.
            if (p[3] == 0) continue;
            // For example, colour 200 at alpha 128 was stored as 100, and 100 * 255 / 128 gives
            // 199. The min is needed because rounding can take the result just past 255.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::min(255, p[c] * 255 / p[3]));
            float m = 1;
            if (mask.kind == MaskLayer::Kind::Texture) {
                // The centre of the pixel, taken back to canvas units by the reverse of what
                // MapVertices does: with x0 = 10 and scale 2, the first column is at 10.5 / 2 =
                // 5.25.
                const Vector2 canvas{(x0 + x + 0.5f) / scale_, (screenH_ - (y0 + y + 0.5f)) / scale_};
                const Vector2 local = toMask(canvas);
                const float u = mask.uv.x + local.x * mask.uv.width, v = mask.uv.y + local.y * mask.uv.height;
                const bool inside = local.x >= 0 && local.y >= 0 && local.x < 1 && local.y < 1;
                // Outside the mask quad, or without a mask texture, the content disappears.
                m = inside && mask.texture ? SampleAlpha(*mask.texture, maskPixels, u, v) / 255.f : 0;
            } else {
                const bool covered =
                    !coverage.empty() && coverage[(static_cast<size_t>(y) * w + x) * 4 + 3] > cutoff;
                // Inside keeps covered pixels, Outside the others. If no target could be made,
                // coverage is empty and nothing counts as covered: Inside then shows nothing and
                // Outside everything.
                m = (covered == (mask.kind == MaskLayer::Kind::InsideMasks)) ? 1.f : 0.f;
            }
            p[3] = static_cast<uint8_t>(p[3] * m);
        }
    }
}

// Copies the leading part of a list for Match to compare with later. With prefix {2, 12} that is
// commands 0 and 1 in full, and command 2 recorded as having 12 indices.
void Renderer::Snapshot::Take(const DrawList& list, Prefix prefix, float s, int w, int h, Color32 c) {
    commands.clear();
    const auto& cmds = list.commands();
    partial = prefix.indices;
    const size_t count = prefix.commands + (partial > 0 ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        const DrawCommand& d = cmds[i];
        // The texture is kept as a bare address that is only compared, so a snapshot does not keep
        // it alive.
        commands.push_back({d.texture.get(), d.texture ? d.texture->contentRevision() : 0, d.clip,
                            i == prefix.commands ? partial : d.indexCount, d.vertexEnd});
    }
    // Vertices are copied up to the end of the last command even if only part of its indices is,
    // as those indices may refer to any of its vertices.
    const int vertexEnd = count ? cmds[count - 1].vertexEnd : 0;
    const int indexEnd = count ? cmds[count - 1].firstIndex + commands.back().indexCount : 0;
    vertices.assign(list.vertices().begin(), list.vertices().begin() + vertexEnd);
    indices.assign(list.indices().begin(), list.indices().begin() + indexEnd);
    scale = s, width = w, height = h, clear = c;
}

// Returns how much of the list, from its start, equals the snapshot: a number of whole commands,
// plus the quads that still agree in the first command that differs. Another scale, size or clear
// colour changes every pixel, so nothing matches then.
Renderer::Prefix Renderer::Snapshot::Match(const DrawList& list, size_t limit, float s, int w, int h,
                                           Color32 c) const {
    if (s != scale || w != width || h != height || !(c == clear)) return {};
    const auto& cmds = list.commands();
    const size_t n = std::min(limit, commands.size());
    int vertexBegin = 0;
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand& d = cmds[i];
        const Command& k = commands[i];
        // The order of the tests matters: memcmp runs only once the counts and vertex ends agree,
        // so it stays within the snapshot's arrays. The bytes compared are those between the
        // previous command's vertexEnd and this one's.
        if (d.texture.get() != k.texture || (d.texture ? d.texture->contentRevision() : 0) != k.revision ||
            d.clip != k.clip || d.indexCount != k.indexCount || d.vertexEnd != k.vertexEnd ||
            std::memcmp(&list.vertices()[vertexBegin], &vertices[vertexBegin],
                        sizeof(Vertex) * static_cast<size_t>(d.vertexEnd - vertexBegin)) != 0 ||
            std::memcmp(&list.indices()[d.firstIndex], &indices[d.firstIndex], sizeof(int) * d.indexCount) !=
                0)
            return {i, MatchQuads(list, i)};
        vertexBegin = d.vertexEnd;
    }
    return {n, 0};
}

// Counts the leading indices, in steps of 6, whose quads are unchanged. When a quad is appended to
// a command of two, the whole command differs, but this gives 12 and only the new quad has to be
// drawn.
int Renderer::Snapshot::MatchQuads(const DrawList& list, size_t i) const {
    const DrawCommand& d = list.commands()[i];
    const Command& k = commands[i];
    if (d.texture.get() != k.texture || (d.texture ? d.texture->contentRevision() : 0) != k.revision ||
        d.clip != k.clip)
        return 0;
    // Quads as AddQuad writes them, their indices and their four vertices the same; the device
    // draws such a quad alone, so the rest of the command can follow it in another call.
    const int* now = list.indices().data() + d.firstIndex;
    const int* then = indices.data() + d.firstIndex;
    // Keeps the comparison within the vertices that both the list and the snapshot hold.
    const int vertexEnd = std::min(d.vertexEnd, k.vertexEnd);
    int same = 0;
    for (; same + 6 <= std::min(d.indexCount, k.indexCount); same += 6) {
        const int* q = now + same;
        const int b = q[0];
        if (std::memcmp(q, then + same, 6 * sizeof(int)) != 0 || q[1] != b + 1 || q[2] != b + 2 ||
            q[3] != b || q[4] != b + 2 || q[5] != b + 3 || b < 0 || b + 4 > vertexEnd ||
            std::memcmp(&list.vertices()[b], &vertices[b], 4 * sizeof(Vertex)) != 0)
            break;
    }
    return same;
}

// Finds what the static layer can still show and extends it when more of the list has settled. An
// unchanging list is drawn in full in the first frame, goes into the layer in the second, as only
// then there is a frame to compare with, and comes from the layer from the third on. Returns the
// part the layer covers, which the caller need not draw.
Renderer::Prefix Renderer::UpdateStaticLayer(const DrawList& list, Color32 clear) {
    // The layer may reach up to the first command inside a mask layer.
    const auto& cmds = list.commands();
    size_t limit = 0;
    while (limit < cmds.size() && cmds[limit].layer < 0 && !cmds[limit].maskShape)
        ++limit;
    Prefix shown;
    if (staticLayer_ && (staticContent_.width != screenW_ || staticContent_.height != screenH_)) {
        device_.DestroyTexture(staticLayer_); // the screen changed size
        staticLayer_ = nullptr;
    }
    if (staticLayer_) {
        shown = staticContent_.Held();
        // All or nothing: if any part of what is in the layer has changed, it cannot be taken out
        // again, so the layer counts as empty.
        if (staticContent_.Match(list, limit, scale_, screenW_, screenH_, clear) < shown) shown = {};
    }
    const Prefix stable = previous_.Match(list, limit, scale_, screenW_, screenH_, clear);
    // Comes after Match, or the frame would be compared with itself, and before the returns below,
    // so that the next frame has this one to compare with.
    previous_.Take(list, {limit, 0}, scale_, screenW_, screenH_, clear);
    if (!staticLayerEnabled || staticUnavailable_) return {};
    // The layer already holds as much as has settled. If its content is out of date and nothing
    // new has settled, it is left alone and may match again later.
    if (stable <= shown) return shown;

    // More of the frame stayed the same: draw it into the layer (on top of what is still valid).
    if (!staticLayer_) {
        staticLayer_ = device_.CreateTarget(screenW_, screenH_);
        if (!staticLayer_) {
            Debug::LogWarning(
                "Renderer: no off-screen target for the static layer; every frame is drawn in full");
            staticUnavailable_ = true;
            return {};
        }
    }
    SetTarget(staticLayer_);
    // Starting anew needs the clear colour first; otherwise the new part goes on top of what is
    // there.
    if (shown == Prefix{}) {
        device_.SetClip(nullptr);
        device_.Clear(clear);
    }
    // Only what the layer holds may hide its content.
    DrawRange(list, shown.commands, stable.commands, -1, {0, 0}, stable.commands, shown.indices,
              stable.indices);
    SetTarget(nullptr);
    // Must record exactly what was drawn, as the next frame relies on it to judge the layer.
    staticContent_.Take(list, stable, scale_, screenW_, screenH_, clear);
    stats.staticRebuilt = true;
    return stable;
}

// Reads mapped_, so the vertices have to be mapped for this offset already, as DrawRange sees to.
bool Renderer::Culled(const DrawList& list, const DrawCommand& cmd, Vector2 offset) const {
    // Fully transparent (an invisible hit area): nothing to see, and its texture need not be uploaded.
    // Otherwise the bounds of the vertices the command uses against the screen and its clip, in pixels.
    const int* idx = list.indices().data() + cmd.firstIndex;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    int alpha = 0;
    for (int i = 0; i < cmd.indexCount; ++i) {
        const Vertex& v = mapped_[idx[i]];
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        // Or-ing the alphas gives 0 only if all of them are 0.
        alpha |= v.color.a;
    }
    if (alpha == 0) return true;
    // In a mask layer these are still the screen's measures; as a layer is no larger than the
    // screen, this can only keep too much.
    float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(screenW_), cy1 = static_cast<float>(screenH_);
    if (cmd.clip) {
        const Rect& c = *cmd.clip;
        cx0 = std::max(cx0, c.xMin() * scale_ - offset.x), cx1 = std::min(cx1, c.xMax() * scale_ - offset.x);
        cy0 = std::max(cy0, screenH_ - c.yMax() * scale_ - offset.y);
        cy1 = std::min(cy1, screenH_ - c.yMin() * scale_ - offset.y);
    }
    // Merely touching an edge counts as outside, since no area is shared.
    return x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1;
}

// Draws a whole frame. The target is reset before the size is asked for, and per-frame state is
// cleared before UpdateStaticLayer, which already draws and counts.
void Renderer::Draw(const DrawList& list, float scale, Color clear) {
    scale_ = scale;
    SetTarget(nullptr);
    device_.OutputSize(screenW_, screenH_);
    drawCalls_ = 0;
    stats = {};
    stats.commands = static_cast<int>(list.commands().size());
    for (auto& [k, l] : layerCache_)
        l.used = false;
    // An offset no layer uses, so the first DrawRange maps this frame's vertices instead of
    // trusting those of the last one.
    mappedOffset_ = {-1e9f, -1e9f};
    occlusionFound_ = false;
    const Color32 clear32 = ToColor32(clear);
    const Prefix shown = UpdateStaticLayer(list, clear32);
    device_.SetClip(nullptr);
    if (shown > Prefix{}) {
        // Replaces instead of blending: the layer already contains the clear colour, so it stands
        // for the whole screen so far.
        DrawTexturedRect(staticLayer_, {0, 0, screenW_, screenH_}, BlendMode::Replace);
        stats.fromStatic = static_cast<int>(shown.commands);
        stats.fromStaticIndices = shown.indices;
    } else {
        device_.Clear(clear32);
    }
    // Goes on exactly where the layer stops, even in the middle of a command. Any command of the
    // list may hide others here.
    DrawRange(list, shown.commands, list.commands().size(), -1, {0, 0}, list.commands().size(),
              shown.indices);
    SweepCaches();
}

// Runs after drawing, when the used marks are complete. A mask layer not shown in this frame loses
// its picture, while a texture's device copy stays for as long as the texture exists.
void Renderer::SweepCaches() {
    textures_.Sweep();
    for (auto it = layerCache_.begin(); it != layerCache_.end();) {
        if (!it->second.used) {
            device_.DestroyTexture(it->second.texture);
            it = layerCache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Renderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    // Ensures that the screen is read and not some off-screen target.
    SetTarget(nullptr);
    device_.OutputSize(width, height);
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    if (!device_.ReadPixels({0, 0, width, height}, rgba.data())) {
        Debug::LogError("Renderer: cannot read the screen's pixels");
        return false;
    }
    return true;
}

// Draws a frame of its own and reads it back, so it also moves the static layer and the statistics
// on like any other frame.
bool Renderer::SavePng(const DrawList& list, float scale, Color clearColor, const std::string& path) {
    Draw(list, scale, clearColor);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!ReadPixels(w, h, rgba)) return false;
    const auto png = ImageCodec::EncodePng(w, h, TextureFormat::RGBA32, rgba);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened has already put the stream in a failed state, so this one
    // test covers both opening and writing.
    if (!out) Debug::LogError("Screenshot: cannot write '" + path + "'");
    return static_cast<bool>(out);
}

} // namespace Engine::Render
