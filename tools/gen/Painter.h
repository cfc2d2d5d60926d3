#pragma once
// Anti-aliased vector drawing onto a Canvas: every shape is a signed distance in world units,
// turned into pixel coverage at its edge, and filled with a solid colour or a gradient.

#include "Canvas.h"

#include <functional>
#include <vector>

namespace Quiltra::Gen {

struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    Color c0, c1;
    Vec2 p0, p1; // linear: from p0 (c0) to p1 (c1); radial: centre p0, radius p1.x
    // Texture: brightness and warmth vary by up to `grain` with smooth noise whose features are
    // about `grainSize` world units wide (and `grainStretch` times wider than high).
    float grain = 0;
    double grainSize = 0.2, grainStretch = 1;
    uint32_t grainSeed = 0;
    Color At(Vec2 p) const;
};

// The paint with a texture (see Paint::grain).
Paint Textured(Paint paint, float grain, double size, uint32_t seed, double stretch = 1);

Paint Solid(Color c);
Paint Linear(Vec2 from, Color c0, Vec2 to, Color c1);
Paint Radial(Vec2 centre, double radius, Color inner, Color outer);

using Polygon = std::vector<Vec2>;

// Signed distance to a closed polygon (negative inside), any winding, convex or not.
double PolygonDistance(const Polygon& poly, Vec2 p);
// The ellipse centred at c with radii rx, ry turned by angle (radians), as a polygon.
Polygon EllipsePolygon(Vec2 c, double rx, double ry, double angle = 0, int segments = 48);
Polygon RectPolygon(double x0, double y0, double x1, double y1);
// A regular polygon or a star (inner radius ratio below 1 gives points).
Polygon StarPolygon(Vec2 c, double radius, int points, double innerRatio, double angle);

class Painter {
public:
    explicit Painter(Canvas& canvas) : canvas(canvas) {}

    void FillAll(const Paint& paint);
    // feather widens the soft edge beyond one pixel (glows, haze).
    void Fill(const Polygon& poly, const Paint& paint, double feather = 0);
    void Circle(Vec2 c, double r, const Paint& paint, double feather = 0);
    void Ring(Vec2 c, double r, double halfWidth, const Paint& paint);
    // The ellipse centred at c with radii rx, ry turned by angle (radians).
    void Ellipse(Vec2 c, double rx, double ry, double angle, const Paint& paint);
    void Capsule(Vec2 a, Vec2 b, double r, const Paint& paint);
    void Rect(double x0, double y0, double x1, double y1, const Paint& paint) {
        Fill(RectPolygon(x0, y0, x1, y1), paint);
    }

    // Multiplies every pixel's colour by light(p) (its world position), for light and shade laid
    // over a finished picture.
    void Light(const std::function<Color(Vec2)>& light);

    // Fills the world box [lo, hi] where distance(p) is negative.
    void FillDistance(Vec2 lo, Vec2 hi, const std::function<double(Vec2)>& distance, const Paint& paint,
                      double feather = 0);

private:
    Canvas& canvas;
};

} // namespace Quiltra::Gen
