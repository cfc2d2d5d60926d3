#include "Scenes.h"

#include <algorithm>
#include <cmath>

namespace Quiltra::Gen {

namespace {

// Everything a theme needs: the painter, its seeded numbers and the frame size.
struct Scene {
    Painter& p;
    Random rng;
    double W, H;
    double hue; // the picture's base hue (turns)

    double R(double lo, double hi) { return rng.Range(lo, hi); }
};

// A smooth hill line across the frame (sum of a few sines), sampled at even steps.
struct Hill {
    double x0, dx;
    std::vector<double> y;
    double Height(double x) const {
        double f = std::clamp((x - x0) / dx, 0.0, double(y.size() - 1) - 1e-9);
        size_t i = static_cast<size_t>(f);
        return y[i] + (f - i) * (y[i + 1] - y[i]);
    }
    double Slope(double x) const {
        size_t i = static_cast<size_t>(std::clamp((x - x0) / dx, 0.0, double(y.size() - 2)));
        return (y[i + 1] - y[i]) / dx;
    }
};

Hill Ridge(Scene& s, double baseY, double amplitude, int waves) {
    std::vector<double> phase, freq, amp;
    for (int i = 0; i < waves; ++i) {
        phase.push_back(s.R(0, 2 * M_PI));
        freq.push_back(s.R(0.6, 1.4) * (i + 1) * M_PI / s.W);
        amp.push_back(amplitude / (i + 1));
    }
    const int steps = 96;
    Hill hill{-0.2 * s.W, 1.4 * s.W / steps, {}};
    for (int i = 0; i <= steps; ++i) {
        double x = hill.x0 + i * hill.dx, y = baseY;
        for (int k = 0; k < waves; ++k)
            y += amp[k] * std::sin(freq[k] * x + phase[k]);
        hill.y.push_back(y);
    }
    return hill;
}

// Fills everything below the hill line (down past the bottom of any view).
void FillHill(Scene& s, const Hill& hill, const Paint& paint) {
    double top = *std::max_element(hill.y.begin(), hill.y.end());
    s.p.FillDistance(
        {hill.x0, -2 * s.H}, {hill.x0 + hill.dx * (hill.y.size() - 1), top},
        [&](Vec2 q) {
            double k = hill.Slope(q.x);
            return (q.y - hill.Height(q.x)) / std::sqrt(1 + k * k);
        },
        paint);
}

void SkyGradient(Scene& s, Color top, Color bottom) {
    s.p.FillAll(Linear({0, s.H * 1.15}, top, {0, -0.15 * s.H}, bottom));
}

void Sun(Scene& s, Vec2 c, double r, Color core) {
    s.p.Circle(c, r * 2.2, Solid(WithAlpha(core, 0.18)), r * 1.2);
    s.p.Circle(c, r, Radial(c, r, Lighter(core, 0.5), core));
}

void Tree(Scene& s, Vec2 base, double h, Color c) {
    s.p.Rect(base.x - h * 0.05, base.y - h * 0.05, base.x + h * 0.05, base.y + h * 0.25,
             Solid(Darker(c, 0.5)));
    for (int k = 0; k < 3; ++k) {
        double y = base.y + h * (0.15 + 0.25 * k), w = h * (0.38 - 0.09 * k);
        s.p.Fill({{base.x - w, y}, {base.x + w, y}, {base.x, y + h * 0.45}}, Solid(Lighter(c, 0.08f * k)));
    }
}

void Landscape(Scene& s) {
    // Seasons change the trees and hills; some pictures are dusk or night.
    const int season = s.rng.Int(0, 3); // spring, summer, autumn, winter
    const double treeHue[4] = {0.27, 0.33, 0.07, 0.4};
    const bool night = s.rng.Chance(0.2);
    Color skyTop = Hsl(s.hue + 0.55, 0.6, night ? 0.12 : 0.55),
          skyLow = Hsl(s.hue + 0.08, 0.85, night ? 0.35 : 0.78);
    SkyGradient(s, skyTop, skyLow);
    if (night)
        for (int i = 0; i < 40; ++i)
            s.p.Circle({s.R(0, 1) * s.W, s.R(0.55, 1.1) * s.H}, 0.004 * s.W, Solid({1, 1, 0.9f, 0.9f}));
    Color light = night ? Color{0.95f, 0.95f, 0.85f, 1} : Hsl(s.R(0.03, 0.15), 0.95, 0.62);
    const double sunX = s.R(0.2, 0.8) * s.W;
    Sun(s, {sunX, s.R(0.62, 0.82) * s.H}, s.R(0.07, 0.15) * s.W, light);
    for (int k = 0; k < 2 && !night; ++k) { // clouds
        Vec2 c{s.R(0.1, 0.9) * s.W, s.R(0.78, 0.93) * s.H};
        for (int i = 0; i < 4; ++i)
            s.p.Circle({c.x + (i - 1.5) * 0.1 * s.W, c.y + (i % 2) * 0.03 * s.W},
                       0.07 * s.W + (i % 2) * 0.02 * s.W, Solid({1, 1, 1, 0.85f}));
    }
    const int layers = 4;
    Hill nearest;
    for (int k = 0; k < layers; ++k) {
        double t = double(k) / (layers - 1);
        Color far = Mix(Hsl(s.hue + 0.6, 0.35, 0.7), skyLow, 0.35f);
        Color nearC =
            season == 3 ? Hsl(0.58, 0.2, 0.85 - 0.1 * k) : Hsl(treeHue[season] + 0.03 * k, 0.55, 0.3);
        Color c = Mix(far, nearC, float(t));
        if (night) c = Darker(c, 0.45f);
        Hill ridge = Ridge(s, s.H * (0.62 - 0.14 * k), s.H * (0.1 - 0.015 * k), 3);
        FillHill(s, ridge,
                 Linear({0, s.H * (0.7 - 0.14 * k)}, Lighter(c, 0.15f), {0, s.H * (0.2 - 0.14 * k)},
                        Darker(c, 0.2f)));
        if (k == layers - 2) nearest = ridge;
    }
    // A lake in front with the sky's colours.
    s.p.Fill(RectPolygon(-0.2 * s.W, -0.2 * s.H, 1.2 * s.W, s.H * 0.12),
             Linear({0, s.H * 0.12}, Lighter(skyLow, 0.1f), {0, 0}, skyTop));
    for (int i = 0; i < 7; ++i) { // the light's reflection, wider towards the viewer
        double y = s.H * (0.11 - 0.014 * i), w = s.W * (0.03 + 0.015 * i);
        s.p.Capsule({sunX - w, y}, {sunX + w, y}, 0.005 * s.W, Solid(WithAlpha(Lighter(light, 0.3f), 0.55f)));
    }
    int trees = s.rng.Int(4, 9);
    Color treeColor = Hsl(treeHue[season], season == 2 ? 0.8 : 0.6, season == 2 ? 0.45 : 0.25);
    for (int i = 0; i < trees; ++i) {
        double x = s.R(0.05, 0.95) * s.W, h = s.R(0.12, 0.22) * s.W;
        Vec2 base{x, nearest.Height(x) - 0.02 * s.H};
        Tree(s, base, h, night ? Darker(treeColor, 0.4f) : treeColor);
        if (season == 3) // snow on the tree tops
            s.p.Fill(
                {{x - h * 0.08, base.y + h * 0.92}, {x + h * 0.08, base.y + h * 0.92}, {x, base.y + h * 1.1}},
                Solid({1, 1, 1, 1}));
    }
    for (int i = 0; i < 3 && !night; ++i) { // birds
        Vec2 c{s.R(0.2, 0.8) * s.W, s.R(0.7, 0.9) * s.H};
        double w = 0.04 * s.W;
        s.p.Capsule({c.x - w, c.y + w * 0.4}, c, w * 0.12, Solid({0.15f, 0.15f, 0.2f, 1}));
        s.p.Capsule(c, {c.x + w, c.y + w * 0.4}, w * 0.12, Solid({0.15f, 0.15f, 0.2f, 1}));
    }
}

void Fish(Scene& s, Vec2 c, double len, Color body, bool left) {
    double dir = left ? -1 : 1;
    s.p.Fill({{c.x - dir * len * 0.35, c.y},
              {c.x - dir * len * 0.65, c.y + len * 0.22},
              {c.x - dir * len * 0.65, c.y - len * 0.22}},
             Solid(Darker(body, 0.15f)));
    s.p.Ellipse(c, len * 0.42, len * 0.2, 0,
                Linear({c.x, c.y + len * 0.2}, Lighter(body, 0.3f), {c.x, c.y - len * 0.2}, body));
    s.p.Ellipse({c.x, c.y}, len * 0.08, len * 0.19, 0, Solid(WithAlpha(Lighter(body, 0.55f), 0.8f)));
    Vec2 eye{c.x + dir * len * 0.25, c.y + len * 0.05};
    s.p.Circle(eye, len * 0.05, Solid({1, 1, 1, 1}));
    s.p.Circle(eye, len * 0.025, Solid({0.05f, 0.05f, 0.1f, 1}));
}

void Ocean(Scene& s) {
    // Water from tropical turquoise to deep violet-blue, lit more or less from above.
    double h = 0.45 + s.hue * 0.25, depth = s.R(0.12, 0.25);
    SkyGradient(s, Hsl(h, 0.7, s.R(0.5, 0.68)), Hsl(h + 0.08, 0.75, depth));
    for (int i = 0; i < 5; ++i) { // light rays from the surface
        double x = s.R(0, 1) * s.W, w = s.R(0.05, 0.12) * s.W;
        s.p.Fill({{x - w, s.H * 1.2},
                  {x + w, s.H * 1.2},
                  {x + w * 3 - 0.3 * s.W, -0.1 * s.H},
                  {x - w - 0.3 * s.W, -0.1 * s.H}},
                 Linear({0, s.H}, {1, 1, 1, 0.22f}, {0, 0.2 * s.H}, {1, 1, 1, 0}));
    }
    Hill sand = Ridge(s, s.H * 0.14, s.H * 0.04, 2);
    double sandHue = s.R(0.06, 0.13);
    FillHill(s, sand,
             Linear({0, s.H * 0.2}, Hsl(sandHue, 0.55, 0.7), {0, 0}, Hsl(sandHue - 0.03, 0.45, 0.45)));
    for (int i = 0; i < 6; ++i) // pebbles and shells on the sand
        s.p.Ellipse({s.R(0, 1) * s.W, s.R(0.01, 0.08) * s.H}, s.R(0.015, 0.03) * s.W, s.R(0.008, 0.015) * s.W,
                    s.R(-0.4, 0.4), Solid(Hsl(sandHue + s.R(-0.05, 0.5), 0.3, s.R(0.35, 0.8))));
    int weeds = s.rng.Int(5, 8);
    for (int i = 0; i < weeds; ++i) {
        double x = s.R(0.03, 0.97) * s.W, y = sand.Height(x) - 0.01 * s.H, amp = s.R(0.02, 0.05) * s.W;
        double len = s.R(0.25, 0.5) * s.H, ph = s.R(0, 6);
        Color c = Hsl(0.3 + s.R(-0.06, 0.06), 0.6, s.R(0.3, 0.45));
        Vec2 prev{x, y};
        for (int k = 1; k <= 12; ++k) {
            Vec2 next{x + amp * std::sin(ph + k * 0.6), y + len * k / 12};
            s.p.Capsule(prev, next, 0.012 * s.W * (1.2 - k / 14.0), Solid(c));
            prev = next;
        }
    }
    for (int i = 0; i < 3; ++i) { // coral
        Vec2 c{s.R(0.1, 0.9) * s.W, s.H * 0.12};
        Color col = Hsl(s.R(0.9, 1.05), 0.7, 0.6);
        for (int k = 0; k < 6; ++k)
            s.p.Circle({c.x + s.R(-0.08, 0.08) * s.W, c.y + s.R(0, 0.08) * s.H}, s.R(0.025, 0.05) * s.W,
                       Solid(Lighter(col, 0.06f * k)));
    }
    int fish = s.rng.Int(5, 8);
    for (int i = 0; i < fish; ++i)
        Fish(s, {s.R(0.1, 0.9) * s.W, s.R(0.3, 0.85) * s.H}, s.R(0.13, 0.26) * s.W,
             Hsl(s.R(0, 1), 0.85, 0.58), s.rng.Chance(0.5));
    for (int i = 0; i < 14; ++i)
        s.p.Ring({s.R(0, 1) * s.W, s.R(0.2, 1) * s.H}, s.R(0.008, 0.025) * s.W, 0.003 * s.W,
                 Solid({1, 1, 1, 0.7f}));
}

void City(Scene& s) {
    bool night = s.rng.Chance(0.35);
    Color top = Hsl(s.hue, 0.55, night ? 0.15 : s.R(0.3, 0.5)),
          low = Hsl(s.hue + s.R(0.08, 0.2), 0.85, night ? 0.4 : 0.65);
    SkyGradient(s, top, low);
    for (int i = 0; i < 25; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0.7, 1.1) * s.H}, 0.004 * s.W, Solid({1, 1, 0.9f, 0.8f}));
    Color light = night ? Color{0.95f, 0.95f, 0.88f, 1} : Hsl(s.R(0.0, 0.15), 0.95, 0.65);
    Sun(s, {s.R(0.2, 0.8) * s.W, s.H * s.R(0.42, 0.75)}, s.R(0.1, 0.2) * s.W, light);
    const double water = s.H * 0.2;
    for (int layer = 0; layer < 3; ++layer) {
        Color c = Mix(Mix(low, top, 0.5f), Hsl(s.hue + 0.5, 0.35, 0.12), float(0.35 + 0.3 * layer));
        double x = -0.1 * s.W;
        while (x < 1.1 * s.W) {
            double w = s.R(0.07, 0.16) * s.W, h = s.R(0.12, 0.38) * s.H * (1.1 - 0.25 * layer);
            s.p.Rect(x, water, x + w, water + h, Linear({x, 0}, Lighter(c, 0.12f), {x + w, 0}, c));
            if (s.rng.Chance(0.3))
                s.p.Fill({{x, water + h}, {x + w, water + h}, {x + w / 2, water + h + w * 0.5}}, Solid(c));
            if (layer == 2) // lit windows on the nearest row
                for (double wy = water + 0.02 * s.H; wy < water + h - 0.03 * s.H; wy += 0.035 * s.H)
                    for (double wx = x + 0.015 * s.W; wx < x + w - 0.02 * s.W; wx += 0.03 * s.W)
                        if (s.rng.Chance(0.45))
                            s.p.Rect(wx, wy, wx + 0.014 * s.W, wy + 0.018 * s.H,
                                     Solid(Hsl(0.12, 0.95, s.R(0.6, 0.8))));
            x += w + s.R(0, 0.02) * s.W;
        }
    }
    s.p.Fill(RectPolygon(-0.2 * s.W, -0.3 * s.H, 1.2 * s.W, water),
             Linear({0, water}, Darker(low, 0.3f), {0, 0}, Darker(top, 0.4f)));
    for (int i = 0; i < 12; ++i) { // the sun's path on the river
        double y = water * (0.1 + 0.8 * i / 12.0), w = (0.05 + 0.1 * (i / 12.0)) * s.W;
        double cx = s.W * 0.5 + s.R(-0.05, 0.05) * s.W;
        s.p.Capsule({cx - w, y}, {cx + w, y}, 0.005 * s.W, Solid(WithAlpha(light, 0.7f)));
    }
}

void Planet(Scene& s, Vec2 c, double r, Color base) {
    s.p.Circle(c, r,
               Linear({c.x - r, c.y + r}, Lighter(base, 0.35f), {c.x + r, c.y - r}, Darker(base, 0.45f)));
    int bands = s.rng.Int(2, 4);
    for (int i = 0; i < bands; ++i) {
        double by = c.y + s.R(-0.7, 0.7) * r, bw = s.R(0.04, 0.12) * r;
        Color bc = WithAlpha(Hsl(s.hue + s.R(-0.1, 0.1), 0.6, 0.65), 0.55f);
        s.p.FillDistance(
            {c.x - r, by - bw}, {c.x + r, by + bw},
            [&](Vec2 q) { return std::max(std::hypot(q.x - c.x, q.y - c.y) - r, std::abs(q.y - by) - bw); },
            Solid(bc));
    }
}

void Space(Scene& s) {
    s.p.FillAll(
        Radial({s.W * 0.5, s.H * 0.6}, s.H * 0.8, Hsl(s.hue + 0.65, 0.6, 0.22), Hsl(s.hue + 0.7, 0.7, 0.05)));
    for (int i = 0; i < 4; ++i) // nebula clouds: large soft discs
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.25, 0.5) * s.W,
                   Solid(Hsl(s.hue + s.R(0.7, 1.1), 0.8, 0.5, 0.25)), 0.3 * s.W);
    for (int i = 0; i < 90; ++i) {
        double r = s.R(0.002, 0.008) * s.W;
        s.p.Circle({s.R(-0.1, 1.1) * s.W, s.R(-0.1, 1.1) * s.H}, r, Solid(Hsl(s.R(0.1, 0.6), 0.5, 0.9)));
    }
    for (int i = 0; i < 4; ++i) { // bright stars
        Vec2 c{s.R(0.05, 0.95) * s.W, s.R(0.05, 0.95) * s.H};
        s.p.Fill(StarPolygon(c, 0.035 * s.W, 4, 0.25, 0), Solid({1, 1, 0.85f, 1}));
    }
    Vec2 big{s.R(0.3, 0.7) * s.W, s.R(0.35, 0.6) * s.H};
    double r = s.R(0.22, 0.3) * s.W;
    Color ringC = Hsl(s.hue + 0.1, 0.6, 0.75, 0.85);
    auto ring = [&](bool front) {
        double rx = r * 1.8, ry = r * 0.45;
        s.p.FillDistance(
            {big.x - rx * 1.1, big.y - ry * 1.2}, {big.x + rx * 1.1, big.y + ry * 1.2},
            [&](Vec2 q) {
                double d = (std::hypot((q.x - big.x) / rx, (q.y - big.y) / ry) - 1) * ry;
                double band = std::abs(d) - ry * 0.12;
                return std::max(band, front ? q.y - big.y : big.y - q.y);
            },
            Solid(ringC));
    };
    ring(false);
    Planet(s, big, r, Hsl(s.hue + 0.05, 0.65, 0.55));
    ring(true);
    int moons = s.rng.Int(2, 3);
    for (int i = 0; i < moons; ++i)
        Planet(s, {s.R(0.1, 0.9) * s.W, s.R(0.1, 0.9) * s.H}, s.R(0.05, 0.11) * s.W,
               Hsl(s.hue + s.R(0.3, 0.7), 0.6, 0.6));
}

void Flower(Scene& s, Vec2 c, double r, Color petal, int petals) {
    double turn = s.R(0, M_PI);
    for (int i = 0; i < petals; ++i) {
        double a = turn + 2 * M_PI * i / petals;
        Vec2 pc{c.x + std::cos(a) * r * 0.55, c.y + std::sin(a) * r * 0.55};
        s.p.Ellipse(pc, r * 0.55, r * 0.24, a,
                    Linear(c, Lighter(petal, 0.35f), {c.x + std::cos(a) * r, c.y + std::sin(a) * r}, petal));
    }
    s.p.Circle(c, r * 0.26, Radial(c, r * 0.26, Hsl(0.13, 0.95, 0.65), Hsl(0.08, 0.9, 0.4)));
}

void Flowers(Scene& s) {
    SkyGradient(s, Hsl(s.hue + 0.5, 0.45, 0.82), Hsl(s.hue + 0.25, 0.5, 0.62));
    FillHill(s, Ridge(s, s.H * 0.22, s.H * 0.05, 2),
             Linear({0, s.H * 0.25}, Hsl(0.28, 0.55, 0.5), {0, 0}, Hsl(0.32, 0.6, 0.28)));
    int count = s.rng.Int(5, 8);
    for (int i = 0; i < count; ++i) {
        Vec2 c{s.R(0.12, 0.88) * s.W, s.R(0.3, 0.85) * s.H};
        double r = s.R(0.12, 0.22) * s.W;
        Color stem = Hsl(0.3, 0.55, 0.32);
        s.p.Capsule(c, {c.x + s.R(-0.05, 0.05) * s.W, -0.1 * s.H}, 0.012 * s.W, Solid(stem));
        double ly = s.R(0.1, 0.3) * s.H;
        s.p.Ellipse({c.x + 0.06 * s.W, ly}, 0.07 * s.W, 0.025 * s.W, 0.5, Solid(Lighter(stem, 0.15f)));
        Flower(s, c, r, Hsl(s.hue + s.R(-0.15, 0.15) + (i % 2) * 0.5, 0.75, 0.62), s.rng.Int(5, 9));
    }
    for (int i = 0; i < 10; ++i)
        Flower(s, {s.R(0, 1) * s.W, s.R(0.02, 0.2) * s.H}, s.R(0.03, 0.05) * s.W, Hsl(s.R(0, 1), 0.8, 0.75),
               5);
}

void Abstract(Scene& s) {
    std::array<Color, 5> pal{Hsl(s.hue, 0.8, 0.55), Hsl(s.hue + 0.1, 0.85, 0.6), Hsl(s.hue + 0.5, 0.7, 0.45),
                             Hsl(s.hue + 0.6, 0.6, 0.3), Hsl(s.hue + 0.15, 0.3, 0.9)};
    s.p.FillAll(Linear({0, s.H}, Lighter(pal[4], 0.3f), {s.W, 0}, Mix(pal[4], pal[1], 0.3f)));
    auto pick = [&]() { return pal[static_cast<size_t>(s.rng.Int(0, 3))]; };
    for (int i = 0; i < 6; ++i) { // stripes
        double y = s.R(0, 1) * s.H, t = s.R(0.01, 0.04) * s.H;
        s.p.Rect(-0.2 * s.W, y, 1.2 * s.W, y + t, Solid(WithAlpha(pick(), 0.5f)));
    }
    int shapes = s.rng.Int(10, 14);
    for (int i = 0; i < shapes; ++i) {
        Vec2 c{s.R(0, 1) * s.W, s.R(0, 1) * s.H};
        double r = s.R(0.1, 0.35) * s.W;
        Color col = pick();
        Paint paint = Linear({c.x - r, c.y - r}, col, {c.x + r, c.y + r}, Lighter(col, 0.3f));
        switch (s.rng.Int(0, 4)) {
        case 0:
            s.p.Circle(c, r, paint);
            break;
        case 1: { // half disc
            double a = s.rng.Int(0, 3) * M_PI / 2;
            Vec2 n{std::cos(a), std::sin(a)};
            s.p.FillDistance(
                {c.x - r, c.y - r}, {c.x + r, c.y + r},
                [&](Vec2 q) {
                    return std::max(std::hypot(q.x - c.x, q.y - c.y) - r,
                                    (q.x - c.x) * n.x + (q.y - c.y) * n.y);
                },
                paint);
            break;
        }
        case 2:
            s.p.Fill(StarPolygon(c, r, 4, 1.0, s.R(0, M_PI)), paint);
            break;
        case 3:
            s.p.Fill(StarPolygon(c, r, 3, 1.0, s.R(0, M_PI)), paint);
            break;
        default:
            s.p.Ring(c, r * 0.7, r * 0.12, Solid(col));
        }
    }
    for (int i = 0; i < 3; ++i) { // dot grids
        Vec2 o{s.R(0, 0.8) * s.W, s.R(0, 0.8) * s.H};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                s.p.Circle({o.x + x * 0.05 * s.W, o.y + y * 0.05 * s.W}, 0.01 * s.W, Solid(pal[3]));
    }
}

void MandalaAt(Scene& s, Vec2 c, double radius) {
    int layers = s.rng.Int(5, 7);
    for (int k = layers; k >= 1; --k) {
        double r = radius * k / layers;
        Color col = Hsl(s.hue + 0.07 * k, 0.75, 0.35 + 0.07 * k);
        int n = 6 + 2 * s.rng.Int(1, 5);
        double turn = (k % 2) * M_PI / n;
        switch (k % 3) {
        case 0:
            s.p.Fill(StarPolygon(c, r, n, 0.75, turn), Radial(c, r, Lighter(col, 0.3f), col));
            break;
        case 1:
            for (int i = 0; i < n; ++i) {
                double a = turn + 2 * M_PI * i / n;
                s.p.Ellipse({c.x + std::cos(a) * r * 0.75, c.y + std::sin(a) * r * 0.75}, r * 0.25, r * 0.1,
                            a, Solid(col));
            }
            s.p.Circle(c, r * 0.55, Solid(Darker(col, 0.2f)));
            break;
        default:
            s.p.Circle(c, r, Solid(col));
            for (int i = 0; i < n; ++i) {
                double a = turn + 2 * M_PI * i / n;
                s.p.Circle({c.x + std::cos(a) * r * 0.85, c.y + std::sin(a) * r * 0.85}, r * 0.07,
                           Solid(Lighter(col, 0.5f)));
            }
        }
    }
    s.p.Circle(c, radius * 0.08, Solid(Hsl(s.hue + 0.5, 0.9, 0.7)));
}

void Mandala(Scene& s) {
    s.p.FillAll(
        Radial({s.W / 2, s.H / 2}, s.H * 0.7, Hsl(s.hue + 0.5, 0.5, 0.3), Hsl(s.hue + 0.6, 0.6, 0.1)));
    for (Vec2 corner : {Vec2{0, 0}, Vec2{s.W, 0}, Vec2{0, s.H}, Vec2{s.W, s.H}})
        MandalaAt(s, corner, s.W * 0.3);
    MandalaAt(s, {s.W / 2, s.H / 2}, std::min(s.W, s.H) * 0.46);
}

void Balloon(Scene& s, Vec2 c, double r) {
    Polygon env;
    for (int i = 0; i <= 40; ++i) { // round top tapering to the neck
        double a = -0.25 * M_PI + 1.5 * M_PI * i / 40;
        env.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    env.push_back({c.x - r * 0.25, c.y - r * 1.35});
    env.push_back({c.x + r * 0.25, c.y - r * 1.35});
    std::rotate(env.begin(), env.end() - 1, env.end());
    Color a = Hsl(s.R(0, 1), 0.85, 0.55), b = Hsl(s.R(0, 1), 0.8, 0.7);
    s.p.Fill(env, Solid(a));
    int stripes = s.rng.Int(2, 4);
    for (int i = 0; i < stripes; ++i) {
        double x = c.x - r + (2.0 * i + 1) * r / (stripes * 2.0) * 2 - r / (stripes * 2.0);
        double hw = r / (stripes * 4.0);
        s.p.FillDistance(
            {c.x - r, c.y - r * 1.4}, {c.x + r, c.y + r},
            [&](Vec2 q) { return std::max(PolygonDistance(env, q), std::abs(q.x - x) - hw); }, Solid(b));
    }
    Color rope{0.35f, 0.25f, 0.15f, 1};
    s.p.Capsule({c.x - r * 0.25, c.y - r * 1.35}, {c.x - r * 0.18, c.y - r * 1.6}, r * 0.02, Solid(rope));
    s.p.Capsule({c.x + r * 0.25, c.y - r * 1.35}, {c.x + r * 0.18, c.y - r * 1.6}, r * 0.02, Solid(rope));
    s.p.Rect(c.x - r * 0.2, c.y - r * 1.8, c.x + r * 0.2, c.y - r * 1.6, Solid({0.55f, 0.35f, 0.2f, 1}));
}

void Balloons(Scene& s) {
    SkyGradient(s, Hsl(0.58, 0.7, 0.55), Hsl(0.55 + s.hue * 0.1, 0.6, 0.86));
    for (int k = 0; k < 4; ++k) {
        Vec2 c{s.R(0, 1) * s.W, s.R(0.3, 0.95) * s.H};
        for (int i = 0; i < 5; ++i)
            s.p.Circle({c.x + (i - 2) * 0.07 * s.W, c.y + (i % 2) * 0.025 * s.W},
                       (0.05 + 0.02 * (i % 2)) * s.W, Solid({1, 1, 1, 0.8f}));
    }
    FillHill(s, Ridge(s, s.H * 0.16, s.H * 0.05, 2), Solid(Hsl(0.3 + s.hue * 0.1, 0.45, 0.55)));
    FillHill(s, Ridge(s, s.H * 0.08, s.H * 0.04, 2), Solid(Hsl(0.33, 0.5, 0.38)));
    int count = s.rng.Int(4, 7);
    for (int i = 0; i < count; ++i)
        Balloon(s, {s.R(0.1, 0.9) * s.W, s.R(0.35, 0.85) * s.H}, s.R(0.07, 0.16) * s.W);
}

} // namespace

void PaintScene(Theme theme, int, uint64_t seed, Painter& painter, double frameW, double frameH) {
    Scene s{painter, Random(seed), frameW, frameH, 0};
    s.hue = s.rng.Unit();
    switch (theme) {
    case Theme::Landscape:
        return Landscape(s);
    case Theme::Ocean:
        return Ocean(s);
    case Theme::City:
        return City(s);
    case Theme::Space:
        return Space(s);
    case Theme::Flowers:
        return Flowers(s);
    case Theme::Abstract:
        return Abstract(s);
    case Theme::Mandala:
        return Mandala(s);
    case Theme::Balloons:
        return Balloons(s);
    default:
        return Landscape(s);
    }
}

} // namespace Quiltra::Gen
