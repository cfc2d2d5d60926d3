#pragma once
// Font files through SDL_ttf (light hinting, blended glyphs).
#include "engine/text/FontFace.h"

namespace Engine::Platform {
// Null (with an error logged) when the font engine cannot start.
std::unique_ptr<Fonts::FontLoader> CreateTtfLoader();
} // namespace Engine::Platform
