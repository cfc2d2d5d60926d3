#pragma once
// The software device's pixel loops. SpanFiller fills a rectangle of a target with a colour or a
// texture (nearest texel at unit scale, bilinear otherwise; a stretched region of one colour as a
// fill), tinted and blended, a row at a time: first the row's texels, then the blend into the
// target, both over contiguous memory so that they vectorise. Its scratch rows are kept from draw to draw.
// The single-pixel functions serve the general triangle path.
#include "engine/render/Device.h"
#include "platform/headless/Surface.h"

#include <vector>

namespace Engine::Platform {

// The pixels whose centres lie in `area`; the texel coordinate of the first one (16.16 fixed
// point, moved back half a texel) and its steps across and down.
struct Span {
    Render::IntRect area;
    int fx0 = 0, dfx = 0, fy0 = 0, dfy = 0;
};

class SpanFiller {
public:
    // tex null: a fill with `color`.
    void Fill(Surface& dst, const Surface* tex, const Span& span, Color32 color, Render::BlendMode mode);

    // Two pixels' worth of 16-bit lanes.
    using Lanes = uint16_t __attribute__((vector_size(16)));

private:
    struct Tap {
        int a; // the column read (relative to the first column read); bilinear reads the next too
    };
    // The span's texels of output row j, RGBA; may point into the texture itself.
    const uint8_t* Texels(const Surface& tex, const Span& span, int j);
    // Whether every texel the span reads (its taps worked out) is the same one, and which.
    bool OneColour(const Surface& tex, const Span& span, Color32& colour) const;

    std::vector<Tap> taps_;
    std::vector<Lanes> weights_; // per tap: the weights of its column and the next, four lanes each
    int firstColumn_ = 0, columns_ = 0;
    bool unit_ = false;
    bool sparse_ = false;       // minified: more source columns than output pixels
    std::vector<uint8_t> rows_; // the two source rows blended, in the texture's format
    int rowsY0_ = -1, rowsY1_ = -1, rowsW_ = -1;
    std::vector<uint8_t> texels_;
};

// One bilinear sample (16.16 texel coordinates, half a texel back), RGBA.
Color32 SampleBilinear(const Surface& tex, int fx, int fy);
// The texel tinted by a vertex colour (premultiplied sources take the colour's alpha as well).
Color32 Tint(Color32 texel, Color32 color, Render::BlendMode mode);
// Writes one pixel over the target pixel.
void BlendPixel(uint8_t* d, Color32 s, Render::BlendMode mode);

} // namespace Engine::Platform
