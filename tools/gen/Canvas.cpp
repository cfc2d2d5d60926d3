/*
 * Holds straight-alpha float pixels, combines them and turns them into 8-bit rows for the image
 * encoders. Blend mixes a colour with what is already there, while Paste replaces pixels outright;
 * both skip positions outside the picture. Half and Resized return new canvases and leave this one
 * unchanged.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace Quiltra::Gen {

Canvas::Canvas(int width, int height, View view, Color fill)
    : width(width), height(height), view(view), pixels(static_cast<size_t>(width) * height, fill) {}

void Canvas::Blend(int px, int py, const Color& c, float coverage) {
    if (px < 0 || py < 0 || px >= width || py >= height) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Color& d = At(px, py);
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    // Colours are weighted by their alpha and divided by the resulting alpha, so the result stays
    // straight: over an empty pixel (d.a = 0) the source colour is kept as it is.
    auto mix = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / outA; };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA};
}

// Rounds to the nearest step, so 0.5 becomes 128; values outside 0..1 are clamped first.
static uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * 4);
    for (const Color& c : pixels) {
        out.insert(out.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    }
    return out;
}

std::vector<uint8_t> Canvas::ToRgb8() const {
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * 3);
    for (const Color& c : pixels) {
        // Pictures are opaque: anything left transparent shows as white.
        Color o = Mix(Color{1, 1, 1, 1}, c, c.a);
        out.insert(out.end(), {ToByte(o.r), ToByte(o.g), ToByte(o.b)});
    }
    return out;
}

Canvas Canvas::Half() const {
    return Resized(width / 2, height / 2);
}

Canvas Canvas::Resized(int newWidth, int newHeight) const {
    Canvas out(newWidth, newHeight, view);
    double sx = static_cast<double>(width) / newWidth, sy = static_cast<double>(height) / newHeight;
    for (int y = 0; y < newHeight; ++y) {
        // Neighbouring cells share their bounds, so no row is skipped: 5 rows to 2 gives rows 0-1
        // and 2-4. When enlarging, the minimum of one row repeats source pixels.
        int ya = static_cast<int>(y * sy), yb = std::max(ya + 1, static_cast<int>((y + 1) * sy));
        for (int x = 0; x < newWidth; ++x) {
            int xa = static_cast<int>(x * sx), xb = std::max(xa + 1, static_cast<int>((x + 1) * sx));
            // Alpha-weighted average so that transparent texels do not darken edges.
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int yy = ya; yy < std::min(yb, height); ++yy)
                for (int xx = xa; xx < std::min(xb, width); ++xx, ++n) {
                    const Color& c = At(xx, yy);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            Color& o = out.At(x, y);
            // Alpha is averaged over all n pixels, colour only by alpha weight: one opaque red and
            // one empty pixel give red at alpha 0.5. A fully transparent cell keeps the empty
            // fill.
            if (a > 0) o = {float(r / a), float(g / a), float(b / a), float(a / n)};
        }
    }
    return out;
}

void Canvas::Paste(const Canvas& src, int px, int py) {
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            int tx = px + x, ty = py + y;
            if (tx >= 0 && ty >= 0 && tx < width && ty < height) At(tx, ty) = src.At(x, y);
        }
}

} // namespace Quiltra::Gen
