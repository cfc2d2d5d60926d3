#pragma once
// The software device's pixel loops. SpanFiller fills a rectangle of a target with a colour or a
// texture (nearest texel at unit scale, bilinear otherwise; a stretched region of one colour as a
// fill), tinted and blended, four pixels at a time in one pass: texels read, weighed, tinted and
// blended into the target. Its column lists and blended rows are kept from draw to draw.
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
    void Fill(Surface& dst, const Surface* tex, const Span& s, Color32 color, Render::BlendMode mode);
    // One row of a triangle, `n` pixels from (x, y): tex null fills with `color`, otherwise each
    // pixel samples bilinearly at its own texel coordinate, (fx, fy) at the first pixel and moving
    // by (dfx, dfy) from one pixel to the next (16.16, half a texel back), so rotated and sheared
    // pictures draw four pixels at a time as well.
    static void FillRow(Surface& dst, const Surface* tex, int x, int y, int n, int fx, int fy, int dfx,
                        int dfy, Color32 color, Render::BlendMode mode);

    // Two pixels' worth of 16-bit lanes.
    using Lanes = uint16_t __attribute__((vector_size(16)));
    // The span's columns, worked out once for all its rows, and the two source rows last blended.
    struct State {
        std::vector<int>
            taps; // per pixel, the column read (relative to the first); bilinear reads the next too
        std::vector<Lanes> weights; // per pixel: the weights of its column and the next, four lanes each
        int firstColumn = 0, columns = 0;
        bool unit = false;
        bool sparse = false;       // minified: more source columns than output pixels
        bool rowsUniform = false;  // every texel row read is of one colour
        std::vector<uint8_t> rows; // the two source rows blended, in the texture's format
        int rowsY0 = -1, rowsY1 = -1, rowsW = -1;
    };

private:
    // How alike the texels the span reads (its taps worked out) are: all the same one (`colour`),
    // each row of one colour, or neither.
    enum class Uniformity { Varied, Rows, One };
    Uniformity Uniform(const Surface& tex, const Span& span, Color32& colour) const;

    State state_;
};

// Whether FillRow can sample the texture (its pairs of texels need two columns).
inline bool RowsCanSample(const Surface& tex) {
    return tex.w >= 2;
}
// One bilinear sample (16.16 texel coordinates, half a texel back), RGBA.
Color32 SampleBilinear(const Surface& tex, int fx, int fy);
// The texel tinted by a vertex colour (premultiplied sources take the colour's alpha as well).
Color32 Tint(Color32 texel, Color32 color, Render::BlendMode mode);
// Writes one pixel over the target pixel.
void BlendPixel(uint8_t* d, Color32 s, Render::BlendMode mode);

} // namespace Engine::Platform
