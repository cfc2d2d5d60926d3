/*
 * Turns layouts into JSON view templates and into pictures. The templates take each piece's field
 * fractions unchanged as anchors, while the drawing multiplies the same fractions by the canvas
 * size to get pixels. Both use the layout's name for the file, so a template and its mask picture
 * can be matched by name. The writers share no state and can run in either order.
 */
#include "LayoutFiles.h"

#include "Atlas.h"
#include "ImageFiles.h"

#include <cmath>

namespace Quiltra::Gen {

namespace {

// 360 / 480 is 0.75, the field aspect, so pieces keep their proportions in the masks.
constexpr int kStartMaskWidth = 360, kStartMaskHeight = 480;

// The anchors carry the whole rectangle as fractions of the parent. The zero position and size
// delta add nothing to it.
Json Rect(double x0, double y0, double x1, double y1) {
    return {{"anchorMin", {x0, y0}},
            {"anchorMax", {x1, y1}},
            {"pivot", {0.5, 0.5}},
            {"anchoredPosition", {0, 0}},
            {"sizeDelta", {0, 0}}};
}

// The PuzzlePiece entries "Mesh" and "Particles" repeat the names of the two child objects built
// here, so renaming a child means changing both places.
Json PieceObject(const LayoutPiece& p, int index) {
    Json touch = Json::array();
    // Sprites are pushed in touch entry order, so the index in the list equals the entry number.
    for (int e = 0; e < kTouchEntryCount; ++e)
        touch.push_back(AtlasSpriteRef(TouchSpriteName(e)));
    const char* typeName = PieceTypeName(p.type);
    Json mesh = {{"name", "Mesh"},
                 {"rect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {1, 1}}}},
                 {"components",
                  {{{"type", "PieceMesh"}},
                   {{"type", "SortingGroup"}, {"sortingLayer", "PuzzlesOnField"}, {"sortingOrder", 0}}}}};
    Json particles = {{"name", "Particles"},
                      {"active", false},
                      {"rect", Rect(0, 0, 1, 1)},
                      {"components",
                       {{{"type", "ParticleBurst"},
                         {"count", 24},
                         {"lifetime", 0.8},
                         {"speed", 260},
                         {"size", 14},
                         {"color", {1.0, 0.93, 0.55, 1.0}}}}}};
    return {{"name", "Piece" + std::to_string(index)},
            {"active", true},
            {"rect", Rect(p.x0, p.y0, p.x1, p.y1)},
            {"components",
             {{{"type", "Image"},
               {"sprite", AtlasSpriteRef(ShapeSpriteName(p.type))},
               {"color", {1, 1, 1, 1}},
               {"raycastTarget", true},
               {"alphaHitTestMinimumThreshold", 0.5}},
              {{"type", "PieceTouchDetector"}},
              {{"type", "PuzzlePiece"},
               {"Type", typeName},
               {"TouchDetector", "."},
               {"PieceTouchImage", "."},
               {"touchablesSprites", touch},
               {"Particles", "Particles"},
               {"PieceMeshFilter", "Mesh"},
               {"PieceMeshRenderer", "Mesh"},
               {"PieceMeshRtransform", "Mesh"},
               {"PieceMeshSortingGroup", "Mesh"}}}},
            {"children", {mesh, particles}}};
}

} // namespace

Json LayoutTemplate(const Layout& layout) {
    Json paths = Json::array(), children = Json::array();
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        // PieceObject builds the same "Piece" plus index name for the child, and the two must stay
        // equal for the path to match it.
        paths.push_back("Piece" + std::to_string(i));
        children.push_back(PieceObject(layout.pieces[i], static_cast<int>(i)));
    }
    return {{"name", layout.name},
            {"active", true},
            {"rect", Rect(0, 0, 1, 1)},
            {"components",
             {{{"type", "GameplayField"},
               {"Pieces", paths},
               {"OutlineWidth", layout.outlineWidth},
               {"MaskScale", layout.maskScale},
               {"MaskOffset", layout.maskOffset}}}},
            {"children", children}};
}

void WriteLayouts(const std::vector<Layout>& layouts, const std::filesystem::path& dataDir) {
    std::filesystem::path dir = dataDir / "Resources" / "Gameplay";
    Json names = Json::array();
    for (const Layout& l : layouts) {
        WriteJson(dir / (l.name + ".json"), LayoutTemplate(l));
        names.push_back(l.name);
    }
    // The names keep the order of the layouts passed in, and the list is written after the
    // templates it names.
    WriteJson(dir / "fields.json", {{"gameplayFields", names}, {"fieldAspect", kFieldAspect}});
}

Canvas DrawLayout(const Layout& layout, int width, int height, double gap, bool coloured) {
    // World units are pixels, y up.
    Canvas canvas(width, height, View{0, 0, double(width), double(height)});
    Painter painter(canvas);
    for (const LayoutPiece& p : layout.pieces) {
        Polygon poly = ShapeOutlineIn(p.type, p.x0 * width, p.y0 * height, p.x1 * width, p.y1 * height);
        Color c{1, 1, 1, 1};
        // The hue comes from the enum value, so a shape has the same colour in each layout;
        // reordering PieceType would change the colours.
        if (coloured) c = Hsl(static_cast<int>(p.type) / 12.0, 0.55, 0.62);
        Vec2 lo{p.x0 * width, p.y0 * height}, hi{p.x1 * width, p.y1 * height};
        // Adding the gap to the signed distance moves the edge inward by that much on each side.
        // With the masks' gap of 1.5, two pieces sharing an edge end up 3 pixels apart. The box
        // stays unshrunk and still encloses the smaller shape.
        painter.FillDistance(
            lo, hi, [&](Vec2 q) { return PolygonDistance(poly, q) + gap; }, Solid(c));
    }
    return canvas;
}

void WriteStartMasks(const std::vector<Layout>& layouts, const std::filesystem::path& dataDir) {
    std::filesystem::path dir = dataDir / "bundles" / "startmasks" / "assets" / "bundles" / "startmasks";
    for (const Layout& l : layouts)
        WritePng(dir / (l.name + ".png"), DrawLayout(l, kStartMaskWidth, kStartMaskHeight, 1.5, false));
}

} // namespace Quiltra::Gen
