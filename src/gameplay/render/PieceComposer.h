#pragma once
// Draws a piece's look into a texture: its part of the picture seen through its shape, with the
// shape's outline and relief applied. Done once when a piece is set up and again when it locks.
// The picture may be non-readable (as downloaded pictures are): the engine composes from the
// device's copy, and the game never reads the picture's pixels.
#include "engine/core/Math.h"
#include "engine/texture/Texture2D.h"
#include "gameplay/render/ShapeShade.h"

namespace Kestrim::Pazzim::Gameplay::Render {

// The outline colour: a light, slightly warm line that reads on dark and bright pictures alike.
inline constexpr Engine::Color32 kOutlineColor{250, 246, 236, 255};

// picture: RGB24 or RGBA32, readable or not; region: the part of the picture under the piece, in
// texels (y from the bottom); target: readable RGBA32 of the shade's size. Returns false (target
// untouched) for a destroyed picture, one whose pixels are nowhere, or a target of another size.
bool ComposePiece(const Engine::Texture2D& picture, Engine::Rect region, const ShapeShade& shade,
                  Engine::Texture2D& target);

} // namespace Kestrim::Pazzim::Gameplay::Render
