#pragma once
// The pixels of one software-device image (a texture, an off-screen target or the screen), first
// row at the top: RGBA, or one alpha channel. RGB pictures are kept as opaque RGBA, so that every
// colour row is read the same way.
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <vector>

namespace Engine::Platform {

struct Surface {
    int w = 0, h = 0;
    TextureFormat format = TextureFormat::RGBA32; // RGBA32 or Alpha8
    int bpp = 4;
    bool widened = false; // given as RGB24
    std::vector<uint8_t> px;
};

} // namespace Engine::Platform
