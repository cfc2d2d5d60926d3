#pragma once
// The per-pixel look of one piece shape at one drawing size: coverage from the shape atlas, the
// outline band along the edge and the relief (a bevel lit from the top left). Same-shaped pieces
// of a layout share one size, so one shade serves every piece of a shape.
#include "engine/core/Math.h"
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <vector>

namespace Kestrim::Pazzim::Gameplay::Render {

struct ShadeOptions {
    int width = 1, height = 1; // output size in pixels
    float outlinePixels = 0;   // width of the outline band; 0 draws none
    bool relief = true;        // false: no bevel (a locked piece)
};

class ShapeShade {
public:
    // atlas: the shape atlas (alpha is the shape); maskRect: the part of it stretched over the
    // output, in texels, y from the bottom.
    static ShapeShade Build(const Engine::Texture2D& atlas, Engine::Rect maskRect,
                            const ShadeOptions& options);

    int width() const { return width_; }
    int height() const { return height_; }
    // Per pixel, bottom row first.
    const std::vector<uint8_t>& coverage() const { return coverage_; } // 0..255
    const std::vector<int16_t>& light() const { return light_; }       // added to each colour channel
    const std::vector<uint8_t>& outline() const { return outline_; } // 0..255 blend toward the outline colour

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> coverage_;
    std::vector<int16_t> light_;
    std::vector<uint8_t> outline_;
};

} // namespace Kestrim::Pazzim::Gameplay::Render
