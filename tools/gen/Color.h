#pragma once
// Colours as straight (not premultiplied) RGBA floats in 0..1, and the colour helpers the
// painters use to build palettes.

#include <algorithm>
#include <cmath>

namespace Quiltra::Gen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Color Mix(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

inline Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// Hue in turns (0..1, wraps), saturation and lightness in 0..1.
inline Color Hsl(double hue, double sat, double light, double alpha = 1.0) {
    hue -= std::floor(hue);
    sat = std::clamp(sat, 0.0, 1.0);
    light = std::clamp(light, 0.0, 1.0);
    auto channel = [&](double n) {
        double k = std::fmod(n + hue * 12.0, 12.0);
        double a = sat * std::min(light, 1.0 - light);
        return static_cast<float>(light - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0})));
    };
    return {channel(0), channel(8), channel(4), static_cast<float>(alpha)};
}

inline Color Lighter(const Color& c, float t) {
    return Mix(c, Color{1, 1, 1, c.a}, t);
}
inline Color Darker(const Color& c, float t) {
    return Mix(c, Color{0, 0, 0, c.a}, t);
}

} // namespace Quiltra::Gen
