/*
 * Draws all piece shapes and touch areas as white masks into one texture and writes it out with a
 * table of sprite rectangles. BuildAtlas collects the outlines, packs them in rows and paints
 * them; WriteAtlas saves the result. Sprite positions in the Atlas count y from the top, while
 * painting and the written table count it from the bottom, so both steps flip it.
 */
#include "Atlas.h"

#include "ImageFiles.h"
#include "JsonFiles.h"

#include <algorithm>
#include <cmath>

namespace Quiltra::Gen {

namespace {

constexpr int kPadding = 8; // transparent texels around every sprite: the shader reads a little past its rect
constexpr int kAtlasWidth = 2048;

// One sprite waiting for a place. The outline runs from 0 to 1 across the sprite with y up, and w
// and h are its size in texels.
struct Request {
    std::string name;
    Polygon outline;
    int w, h;
};

} // namespace

std::string ShapeSpriteName(PieceType type) {
    return PieceTypeName(type);
}
std::string TouchSpriteName(int entry) {
    return "touch_" + std::to_string(entry);
}
std::string AtlasSpriteRef(const std::string& spriteName) {
    return std::string("Sprites/") + kAtlasName + "#" + spriteName;
}

Atlas BuildAtlas() {
    std::vector<Request> requests;
    for (int t = 0; t < kPieceTypeCount; ++t) {
        auto type = static_cast<PieceType>(t);
        int h = static_cast<int>(std::lround(kShapeSpriteWidth * ShapeAspect(type)));
        requests.push_back({ShapeSpriteName(type), ShapeOutline(type), kShapeSpriteWidth, h});
    }
    for (int e = 0; e < kTouchEntryCount; ++e) {
        Polygon outline = TouchOutline(e);
        // An entry that no piece type uses stays square. If several types share one, the last of
        // them sets the height.
        int h = kTouchSpriteWidth;
        for (int t = 0; t < kPieceTypeCount; ++t)
            if (TouchEntry(static_cast<PieceType>(t)) == e)
                h = static_cast<int>(std::lround(kTouchSpriteWidth * ShapeAspect(static_cast<PieceType>(t))));
        requests.push_back({TouchSpriteName(e), outline, kTouchSpriteWidth, h});
    }

    // Shelf packing, tallest first, keeping the request order for equal heights (deterministic).
    std::vector<size_t> order(requests.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return requests[a].h > requests[b].h; });
    // Filled by request index, not by packing order, so that placed[i] and requests[i] stay a pair
    // when painting.
    std::vector<AtlasSprite> placed(requests.size());
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        const Request& r = requests[i];
        // The right-hand padding has to fit as well: a sprite may end at 2040 but not at 2041. A
        // new shelf starts below the tallest sprite of the last one.
        if (x + r.w + kPadding > kAtlasWidth) x = kPadding, y += shelf + kPadding, shelf = 0;
        placed[i] = {r.name, x, y, r.w, r.h};
        x += r.w + kPadding;
        shelf = std::max(shelf, r.h);
    }
    int height = y + shelf + kPadding;
    // Rounds the height up to a multiple of 4: 1001 becomes 1004, and 1004 stays as it is.
    height = (height + 3) / 4 * 4;

    // World units are texels here, y up from the bottom row.
    Atlas atlas{Canvas(kAtlasWidth, height, View{0, 0, double(kAtlasWidth), double(height)}), placed};
    Painter painter(atlas.texture);
    for (size_t i = 0; i < requests.size(); ++i) {
        const AtlasSprite& s = placed[i];
        // The sprite's lower edge seen from the bottom: with a height of 400, y = 8 and h = 100 it
        // is 292, and the upper edge at 392 leaves the 8 texels of padding.
        double y0 = height - s.y - s.h;
        Polygon poly = requests[i].outline;
        for (Vec2& p : poly)
            p = {s.x + p.x * s.w, y0 + p.y * s.h};
        painter.Fill(poly, Solid({1, 1, 1, 1}));
    }
    return atlas;
}

void WriteAtlas(const Atlas& atlas, const std::filesystem::path& dataDir) {
    std::filesystem::path dir = dataDir / "Resources" / "Sprites";
    WriteMaskPng(dir / (std::string(kAtlasName) + ".png"), atlas.texture); // one channel: it is a mask
    Json sprites = Json::object();
    for (const AtlasSprite& s : atlas.sprites) {
        int bottom = atlas.texture.Height() - s.y - s.h;
        sprites[s.name] = {{"rect", {s.x, bottom, s.w, s.h}}, {"pivot", {0.5, 0.5}}};
    }
    WriteJson(dir / (std::string(kAtlasName) + ".json"),
              {{"pixelsPerUnit", kAtlasPixelsPerUnit}, {"readable", true}, {"sprites", sprites}});
}

} // namespace Quiltra::Gen
