#pragma once
// One frame's drawing as textured triangles in canvas units (y up), grouped into commands that
// share a texture, a clip rectangle and a mask layer. The UI builds it; a Renderer draws it.
#include "engine/core/Math.h"
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine::Render {

// Laid out like SDL_Vertex so the renderer can hand the array over without copying fields.
struct Vertex {
    Vector2 position; // canvas units while building; screen pixels once the renderer maps them
    Color32 color;
    Vector2 uv; // 0..1, v up from the texture's bottom row (the renderer turns it for the device)
};

// A layer whose content is drawn off screen and then shown through a mask.
struct MaskLayer {
    enum class Kind { Texture, InsideMasks, OutsideMasks };
    Kind kind = Kind::Texture;
    TexturePtr texture;  // Texture: the mask picture (its alpha), stretched over `quad`
    Rect uv{0, 0, 1, 1}; // Texture: the part of the mask picture used
    Vector2 quad[4]; // Texture: mask corners in canvas units (bottom left, top left, top right, bottom right)
    int maskCommandsBegin = 0, maskCommandsEnd = 0; // Inside/Outside: commands that draw the mask shapes
    float alphaCutoff = 0; // Inside/Outside: mask pixels at or below this alpha do not count
    int parent = -1;
};

struct DrawCommand {
    TexturePtr texture; // null: untextured fill
    int firstIndex = 0;
    int indexCount = 0;
    int vertexEnd = 0;        // vertices of this command and those before it (they are appended in order)
    std::optional<Rect> clip; // canvas units
    int layer = -1;           // mask layer, -1 for the screen
    bool maskShape = false;   // draws a mask shape (never shown directly)
};

class DrawList {
public:
    void Clear();

    // Appends a quad given by its corners (bottom left, top left, top right, bottom right).
    void AddQuad(const TexturePtr& texture, const Vector2 corners[4], const Rect& uv, Color32 color);
    // Appends triangles; indices are relative to the first of the given vertices.
    void AddTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices,
                      const std::vector<uint16_t>& indices);
    void AddTriangles(const TexturePtr& texture, const Vertex* vertices, size_t vertexCount,
                      const uint16_t* indices, size_t indexCount);

    // Clip rectangles nest; the effective clip is the intersection.
    void PushClip(const Rect& canvasRect);
    void PopClip();
    // Content between Begin and End is shown through the mask.
    void BeginMaskLayer(MaskLayer layer);
    void EndMaskLayer();
    // Mask shapes for Inside/Outside layers: drawn into the coverage of the innermost layer.
    void BeginMaskShapes();
    void EndMaskShapes();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<MaskLayer>& layers() const { return layers_; }
    size_t quadCount() const { return indices_.size() / 6; }

private:
    DrawCommand& CommandFor(const TexturePtr& texture);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawCommand> commands_;
    std::vector<MaskLayer> layers_;
    std::vector<Rect> clips_;
    std::vector<int> layerStack_;
    bool maskShapes_ = false;
};

Color32 ToColor32(const Color& c);

} // namespace Engine::Render
