#pragma once
// The shape atlas: one texture holding the sprite of every piece shape (sampled by the piece
// shader as its mask) and the twelve hit-test sprites, written as a sprite sheet.

#include "Canvas.h"
#include "Shapes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Quiltra::Gen {

constexpr const char* kAtlasName = "shapes";
// Texels per world unit of the atlas sprites. A shape sprite is kShapeSpriteWidth texels wide,
// i.e. 2.5 units: the default mask scale of a field divides the piece width by exactly that.
constexpr int kAtlasPixelsPerUnit = 200;
constexpr int kShapeSpriteWidth = 500;
constexpr int kTouchSpriteWidth = 128;

struct AtlasSprite {
    std::string name;
    int x, y, w, h; // texels, y from the top row
};

struct Atlas {
    Canvas texture;
    std::vector<AtlasSprite> sprites;
};

std::string ShapeSpriteName(PieceType type);
std::string TouchSpriteName(int entry);
// A sprite reference as templates write it: "Sprites/shapes#<name>".
std::string AtlasSpriteRef(const std::string& spriteName);

Atlas BuildAtlas();
// Writes Resources/Sprites/shapes.png and shapes.json below the data folder.
void WriteAtlas(const Atlas& atlas, const std::filesystem::path& dataDir);

} // namespace Quiltra::Gen
