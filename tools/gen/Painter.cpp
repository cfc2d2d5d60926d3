/*
 * Draws shapes by reducing each one to a world-space box and a signed distance function, negative
 * inside, which both go to FillDistance. That method visits the pixels of the box, turns distance
 * into coverage and blends in the colour that the paint gives at the pixel's centre. Paints are
 * evaluated in world coordinates too, so a gradient or texture stays in place whichever shape it
 * fills. Drawing goes straight into the borrowed canvas, so the order of calls decides what lies
 * on top.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace Quiltra::Gen {

namespace {
// Plain Euclidean length; std::hypot's overflow care costs more than these values need.
double Length(double x, double y) {
    return std::sqrt(x * x + y * y);
}
} // namespace

namespace {
Color BaseAt(const Paint& paint, Vec2 p) {
    switch (paint.kind) {
    case Paint::Kind::Solid:
        return paint.c0;
    case Paint::Kind::Linear: {
        Vec2 d = paint.p1 - paint.p0;
        double len2 = d.x * d.x + d.y * d.y;
        // Projects the point onto the line from p0 to p1. From (0, 0) to (4, 0), the point (1, 7)
        // gives t = 0.25. Equal end points give 0 and so the first colour, instead of a division
        // by zero.
        double t = len2 > 0 ? ((p.x - paint.p0.x) * d.x + (p.y - paint.p0.y) * d.y) / len2 : 0;
        return Mix(paint.c0, paint.c1, static_cast<float>(std::clamp(t, 0.0, 1.0)));
    }
    case Paint::Kind::Radial: {
        // The floor keeps a zero radius from dividing by zero: the centre then gets the inner
        // colour and practically all else the outer.
        double t = Length(p.x - paint.p0.x, p.y - paint.p0.y) / std::max(paint.p1.x, 1e-9);
        return Mix(paint.c0, paint.c1, static_cast<float>(std::clamp(t, 0.0, 1.0)));
    }
    }
    return paint.c0;
}
} // namespace

Color Paint::At(Vec2 p) const {
    Color c = BaseAt(*this, p);
    // Paints without grain leave here, before the costlier noise is computed.
    if (grain <= 0) return c;
    // Dividing x by the stretch as well makes features wider across than high. Both values are
    // divisors, so neither may be zero once grain is on.
    double u = p.x / (grainSize * grainStretch), v = p.y / grainSize;
    float light = static_cast<float>(Fbm(u, v, grainSeed)) * grain;
    // The halved frequency, offset and other seed keep the warmth pattern from following the
    // brightness pattern. It is added to red and taken from blue below.
    float warm =
        static_cast<float>(ValueNoise(u * 0.5 + 31.7, v * 0.5 - 11.3, grainSeed + 7)) * grain * 0.35f;
    // Darker towards black, lighter towards white: the texture shows on dark and on pale colours.
    auto channel = [&](float x, float shift) {
        // For x = 0.5, light of -0.2 gives 0.4 and light of 0.2 gives 0.5 + 0.08 + 0.03 = 0.61.
        // Black still brightens, to 0.16, because the middle term grows with the distance from
        // white.
        float v = light < 0 ? x * (1 + light) : x + (1 - x) * light * 0.8f + x * light * 0.3f;
        return std::clamp(v + shift, 0.0f, 1.0f);
    };
    return {channel(c.r, warm), channel(c.g, 0), channel(c.b, -warm), c.a};
}

Paint Textured(Paint paint, float grain, double size, uint32_t seed, double stretch) {
    paint.grain = grain;
    paint.grainSize = size;
    paint.grainSeed = seed;
    paint.grainStretch = stretch;
    return paint;
}

// The values follow the order of Paint's fields, here and in the two functions below, so
// reordering those fields would break all three.
Paint Solid(Color c) {
    return {Paint::Kind::Solid, c, c, {}, {}};
}
Paint Linear(Vec2 from, Color c0, Vec2 to, Color c1) {
    return {Paint::Kind::Linear, c0, c1, from, to};
}
Paint Radial(Vec2 centre, double radius, Color inner, Color outer) {
    return {Paint::Kind::Radial, inner, outer, centre, {radius, 0}};
}

// Keeps the smallest squared distance to any edge and takes the root once at the end. The sign
// flips at each edge crossed by a ray to the right, so an odd count means inside. The first vertex
// is read at once, so the polygon must not be empty.
double PolygonDistance(const Polygon& v, Vec2 p) {
    size_t n = v.size();
    double d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    double s = 1.0;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        // Finds the nearest point on the edge, clamped to its ends. The tiny floor covers repeated
        // vertices, whose edge has no length.
        double t = std::clamp((w.x * e.x + w.y * e.y) / std::max(e.x * e.x + e.y * e.y, 1e-18), 0.0, 1.0);
        Vec2 b = w - e * t;
        d = std::min(d, b.x * b.x + b.y * b.y);
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // The comparison includes one end of the edge's height range and excludes the other, so a
        // ray through a shared vertex is not counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Polygon EllipsePolygon(Vec2 c, double rx, double ry, double angle, int segments) {
    Polygon out;
    double ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i < segments; ++i) {
        double t = 2 * M_PI * i / segments;
        double x = rx * std::cos(t), y = ry * std::sin(t);
        out.push_back({c.x + x * ca - y * sa, c.y + x * sa + y * ca});
    }
    return out;
}

Polygon RectPolygon(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Polygon StarPolygon(Vec2 c, double radius, int points, double innerRatio, double angle) {
    Polygon out;
    // A star needs an inner vertex between tips, so 5 points make 10 vertices with the odd ones
    // pulled in. A ratio of 1 or more gives a plain 5-sided polygon.
    bool star = innerRatio < 1.0;
    int n = star ? points * 2 : points;
    for (int i = 0; i < n; ++i) {
        double r = (star && i % 2 == 1) ? radius * innerRatio : radius;
        double t = angle + 2 * M_PI * i / n;
        out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return out;
}

void Painter::FillDistance(Vec2 lo, Vec2 hi, const std::function<double(Vec2)>& distance, const Paint& paint,
                           double feather) {
    double px = canvas.PixelSize();
    // Width of the soft band centred on the outline. With an edge of 2, a distance of -1 gives
    // full coverage, 0 gives half, 0.5 gives a quarter and 1 gives none.
    double edge = px + feather;
    // Grows the box so that the soft band outside the outline is not cut off. The caller's box
    // must enclose the shape, as pixels beyond it are never tested.
    lo = lo - Vec2{edge, edge};
    hi = hi + Vec2{edge, edge};
    // Pixel rows run downwards while world y runs up, so the first pixel corner comes from the
    // left and top of the box.
    Vec2 a = canvas.ToPixel({lo.x, hi.y}), b = canvas.ToPixel({hi.x, lo.y});
    // Clamping to the canvas leaves an empty range, and so no drawing, for a box wholly outside
    // it.
    int xa = std::max(0, static_cast<int>(std::floor(a.x))),
        ya = std::max(0, static_cast<int>(std::floor(a.y)));
    int xb = std::min(canvas.Width() - 1, static_cast<int>(std::ceil(b.x)));
    int yb = std::min(canvas.Height() - 1, static_cast<int>(std::ceil(b.y)));
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            Vec2 p = canvas.PixelCenter(x, y);
            double d = distance(p);
            if (d >= edge * 0.5) continue;
            float coverage = static_cast<float>(std::clamp(0.5 - d / edge, 0.0, 1.0));
            canvas.Blend(x, y, paint.At(p), coverage);
        }
}

void Painter::Light(const std::function<Color(Vec2)>& light) {
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            // Changes the stored pixel in place and keeps its alpha, so transparency survives the
            // shading.
            Color& c = canvas.At(x, y);
            Color k = light(canvas.PixelCenter(x, y));
            c = {std::clamp(c.r * k.r, 0.0f, 1.0f), std::clamp(c.g * k.g, 0.0f, 1.0f),
                 std::clamp(c.b * k.b, 0.0f, 1.0f), c.a};
        }
}

void Painter::FillAll(const Paint& paint) {
    const View& v = canvas.GetView();
    // A constant distance far inside gives full coverage at each pixel of the view.
    FillDistance(
        {v.x0, v.y0}, {v.x1, v.y1}, [](Vec2) { return -1e9; }, paint);
}

void Painter::Fill(const Polygon& poly, const Paint& paint, double feather) {
    // Fewer than three points enclose no area, and returning here also protects the read of the
    // first point.
    if (poly.size() < 3) return;
    Vec2 lo = poly[0], hi = poly[0];
    for (const Vec2& p : poly) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    FillDistance(
        lo, hi, [&](Vec2 p) { return PolygonDistance(poly, p); }, paint, feather);
}

void Painter::Circle(Vec2 c, double r, const Paint& paint, double feather) {
    FillDistance(
        {c.x - r, c.y - r}, {c.x + r, c.y + r}, [&](Vec2 p) { return Length(p.x - c.x, p.y - c.y) - r; },
        paint, feather);
}

void Painter::Ring(Vec2 c, double r, double halfWidth, const Paint& paint) {
    double o = r + halfWidth;
    // Measures from the circle line instead of the centre. With radius 10 and half width 2, a
    // point 11 out gives -1, inside, and one 13 out gives 1, outside.
    FillDistance(
        {c.x - o, c.y - o}, {c.x + o, c.y + o},
        [&](Vec2 p) { return std::abs(Length(p.x - c.x, p.y - c.y) - r) - halfWidth; }, paint);
}

void Painter::Ellipse(Vec2 c, double rx, double ry, double angle, const Paint& paint) {
    // The larger radius is used for both sides of the box, so it encloses the ellipse at any
    // angle.
    double ca = std::cos(angle), sa = std::sin(angle), r = std::max(rx, ry);
    FillDistance(
        {c.x - r, c.y - r}, {c.x + r, c.y + r},
        [&](Vec2 p) {
            // Distance estimate from the implicit form: (k - 1) k / |gradient|, exact on the rim.
            double dx = p.x - c.x, dy = p.y - c.y;
            // Turns the point back by the angle into the ellipse's own axes, where k below is 1 on
            // the rim. Both radii are divisors and must not be zero.
            double qx = dx * ca + dy * sa, qy = -dx * sa + dy * ca;
            double k = Length(qx / rx, qy / ry);
            double g = std::hypot(qx / (rx * rx), qy / (ry * ry));
            // At the centre the gradient vanishes, so the true distance there, minus the smaller
            // radius, is used instead.
            return g > 1e-12 ? (k - 1) * k / g : -std::min(rx, ry);
        },
        paint);
}

void Painter::Capsule(Vec2 a, Vec2 b, double r, const Paint& paint) {
    Vec2 lo{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r},
        hi{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
    FillDistance(
        lo, hi,
        [&](Vec2 p) {
            Vec2 pa = p - a, ba = b - a;
            // Clamping to the segment makes the ends round. If a and b coincide, the floor avoids
            // a division by zero and the shape becomes a circle.
            double t = std::clamp((pa.x * ba.x + pa.y * ba.y) / std::max(ba.x * ba.x + ba.y * ba.y, 1e-18),
                                  0.0, 1.0);
            Vec2 q = pa - ba * t;
            return Length(q.x, q.y) - r;
        },
        paint);
}

} // namespace Quiltra::Gen
