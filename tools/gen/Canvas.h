#pragma once
// An RGBA float picture being drawn, with its world-to-pixel view: painters draw in world units
// (y grows upwards) and the view decides which part of the world lands on the pixels.

#include "Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quiltra::Gen {

struct Vec2 {
    double x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
    return {a.x * s, a.y * s};
}

// The world rectangle shown by a canvas.
struct View {
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

class Canvas {
public:
    Canvas(int width, int height, View view = {}, Color fill = {0, 0, 0, 0});

    int Width() const { return width; }
    int Height() const { return height; }
    const View& GetView() const { return view; }
    // World units per pixel (horizontally; views keep square pixels).
    double PixelSize() const { return (view.x1 - view.x0) / width; }
    // World position of the centre of pixel (px, py); row 0 is the top row.
    Vec2 PixelCenter(int px, int py) const {
        return {view.x0 + (px + 0.5) * (view.x1 - view.x0) / width,
                view.y1 - (py + 0.5) * (view.y1 - view.y0) / height};
    }
    // Pixel column and row (fractional) of a world position.
    Vec2 ToPixel(Vec2 p) const {
        return {(p.x - view.x0) / (view.x1 - view.x0) * width,
                (view.y1 - p.y) / (view.y1 - view.y0) * height};
    }

    Color& At(int px, int py) { return pixels[static_cast<size_t>(py) * width + px]; }
    const Color& At(int px, int py) const { return pixels[static_cast<size_t>(py) * width + px]; }
    // Source-over blending of a straight-alpha colour with the given extra coverage.
    void Blend(int px, int py, const Color& c, float coverage);

    // 8-bit RGBA rows, top row first.
    std::vector<uint8_t> ToRgba8() const;
    std::vector<uint8_t> ToRgb8() const;
    // Half-size copy (2 x 2 box filter); width and height must be even.
    Canvas Half() const;
    // Area-averaged resize (thumbnails, preview sizes).
    Canvas Resized(int newWidth, int newHeight) const;
    // Copies src into this canvas with its top-left corner at (px, py).
    void Paste(const Canvas& src, int px, int py);

private:
    int width, height;
    View view;
    std::vector<Color> pixels;
};

} // namespace Quiltra::Gen
