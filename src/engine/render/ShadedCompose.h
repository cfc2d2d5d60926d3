#pragma once
// Composes a texture from a region of another one seen through per-pixel maps: coverage as alpha,
// a light added to each colour channel, and a blend toward an outline colour. The source may be
// non-readable: its pixels are then read back from the device that holds them, only the rows and
// columns the region needs, and that copy is dropped when the composition is done.
#include "engine/core/Math.h"
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <span>

namespace Engine::Render {

struct ShadeMaps {
    int width = 0, height = 0;         // of the output
    std::span<const uint8_t> coverage; // per output pixel, bottom row first: the alpha
    std::span<const int16_t> light;    // added to each colour channel
    std::span<const uint8_t> outline;  // 0..255: how far toward the outline colour
    Color32 outlineColor;
};

// source: RGB24 or RGBA32; region: the part of it stretched over the output, in texels with y up
// from the bottom row (sampled bilinearly, clamped to the texture); target: RGBA32 of the maps'
// size, left readable with its new pixels. False, with the target untouched, when the source is
// destroyed, alpha-only or has no pixels anywhere, or the target or maps do not fit.
bool ComposeShaded(const Texture2D& source, Rect region, const ShadeMaps& maps, Texture2D& target);

} // namespace Engine::Render
