/*
 * Collects a frame's geometry into shared vertex and index arrays and cuts it into commands.
 * AddQuad and AddTriangles ask CommandFor for a command that fits the current clip, mask layer and
 * mask-shape flag, then append to the arrays and extend that command. The Push, Begin, Pop and End
 * methods only change this current state, so it affects what is added afterwards and not what is
 * already there.
 */
#include "engine/render/DrawList.h"

namespace Engine::Render {

Color32 ToColor32(const Color& c) {
    // Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    layers_.clear();
    clips_.clear();
    layerStack_.clear();
    maskShapes_ = false;
}

DrawCommand& DrawList::CommandFor(const TexturePtr& texture) {
    const std::optional<Rect> clip = clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back());
    const int layer = layerStack_.empty() ? -1 : layerStack_.back();
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        // Reused only if its indices end where the next ones will go, because a command is a
        // single unbroken run of indices. Order is kept: a match further back is not looked for,
        // as that would draw the new content too early.
        if (last.texture == texture && last.clip == clip && last.layer == layer &&
            last.maskShape == maskShapes_ &&
            last.firstIndex + last.indexCount == static_cast<int>(indices_.size()))
            return last;
    }
    DrawCommand c;
    c.texture = texture;
    c.firstIndex = static_cast<int>(indices_.size());
    c.vertexEnd = static_cast<int>(vertices_.size());
    c.clip = clip;
    c.layer = layer;
    c.maskShape = maskShapes_;
    commands_.push_back(std::move(c));
    return commands_.back();
}

void DrawList::AddQuad(const TexturePtr& texture, const Vector2 corners[4], const Rect& uv, Color32 color) {
    // Must come before anything is appended: a new command takes the present array sizes as its
    // start.
    DrawCommand& cmd = CommandFor(texture);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({corners[0], color, {uv.xMin(), uv.yMin()}});
    vertices_.push_back({corners[1], color, {uv.xMin(), uv.yMax()}});
    vertices_.push_back({corners[2], color, {uv.xMax(), uv.yMax()}});
    vertices_.push_back({corners[3], color, {uv.xMax(), uv.yMin()}});
    // Two triangles sharing the diagonal from bottom left to top right. Occlusion::Find and the
    // renderer's MatchQuads recognise quads by exactly this index pattern, so the three have to
    // change together.
    for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + i);
    cmd.indexCount += 6;
    cmd.vertexEnd = static_cast<int>(vertices_.size());
}

void DrawList::AddTriangles(const TexturePtr& texture, const Vertex* vertices, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    DrawCommand& cmd = CommandFor(texture);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // From relative to absolute: with 100 vertices already in the list, index 2 becomes 102.
    for (size_t i = 0; i < indexCount; ++i)
        indices_.push_back(base + indices[i]);
    cmd.indexCount += static_cast<int>(indexCount);
    cmd.vertexEnd = static_cast<int>(vertices_.size());
}

void DrawList::AddTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices,
                            const std::vector<uint16_t>& indices) {
    AddTriangles(texture, vertices.data(), vertices.size(), indices.data(), indices.size());
}

void DrawList::PushClip(const Rect& r) {
    Rect clip = r;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        const float x0 = std::max(o.xMin(), r.xMin()), y0 = std::max(o.yMin(), r.yMin());
        const float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
        // Clips that do not meet give an empty rectangle, never a negative size: 0..10 with 20..30
        // starts at 20 and has width max(0, 10 - 20) = 0.
        clip = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clips_.push_back(clip);
}

void DrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void DrawList::BeginMaskLayer(MaskLayer layer) {
    layer.parent = layerStack_.empty() ? -1 : layerStack_.back();
    layers_.push_back(std::move(layer));
    // The stack holds indices into layers_, not pointers, since layers_ may move its elements as
    // it grows.
    layerStack_.push_back(static_cast<int>(layers_.size()) - 1);
}

void DrawList::EndMaskLayer() {
    if (!layerStack_.empty()) layerStack_.pop_back();
}

void DrawList::BeginMaskShapes() {
    // CommandFor does not merge commands whose flag differs, so shapes and content stay in
    // separate commands and the range noted here can be given in whole commands.
    maskShapes_ = true;
    if (!layerStack_.empty())
        layers_[layerStack_.back()].maskCommandsBegin = static_cast<int>(commands_.size());
}

void DrawList::EndMaskShapes() {
    maskShapes_ = false;
    if (!layerStack_.empty())
        layers_[layerStack_.back()].maskCommandsEnd = static_cast<int>(commands_.size());
}

} // namespace Engine::Render
