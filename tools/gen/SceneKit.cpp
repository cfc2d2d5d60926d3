/*
 * Paints the parts that scenes are put together from: hills, skies, water, plants, buildings,
 * animals and a seasonal layer on top. Each function works straight on the scene's painter, with y
 * pointing up and most sizes given as fractions of the picture's width or height. Nothing is
 * sorted by depth, so the order of the calls is the order of the layers, from the sky to the
 * foreground. The functions share the scene's random state, so adding, removing or moving a draw
 * changes what is painted after it.
 */
#include "SceneKit.h"

#include <algorithm>
#include <cmath>

namespace Quiltra::Gen {

// Straight lines between the samples. With x0 = 0, dx = 10 and heights 0, 4, 6, x = 15 gives f =
// 1.5 and a height of 5. Beyond the ends the end heights go on; the 1e-9 keeps y[i + 1] within the
// vector at the right end. A hill needs at least two samples.
double Hill::Height(double x) const {
    double f = std::clamp((x - x0) / dx, 0.0, double(y.size() - 1) - 1e-9);
    size_t i = static_cast<size_t>(f);
    return y[i] + (f - i) * (y[i + 1] - y[i]);
}

// The slope of the segment that holds x, constant between two samples. The index stops at the last
// segment, so x beyond the right end gets that segment's slope.
double Hill::Slope(double x) const {
    size_t i = static_cast<size_t>(std::clamp((x - x0) / dx, 0.0, double(y.size() - 2)));
    return (y[i + 1] - y[i]) / dx;
}

namespace {
// Steps between samples, so a hill has 121 heights.
constexpr int kHillSteps = 120;
}

// Adds up sine waves, each later one weaker and, on the whole, shorter. With amplitude 12 and
// three waves the parts are 12, 6 and 4, so the ridge stays within 22 of baseY. No waves give a
// flat line.
Hill Ridge(Scene& s, double baseY, double amplitude, int waves) {
    std::vector<double> phase, freq, amp;
    for (int i = 0; i < waves; ++i) {
        phase.push_back(s.R(0, 2 * M_PI));
        // With a factor of 1 the first wave makes half a turn over the picture's width, the second
        // a full one.
        freq.push_back(s.R(0.6, 1.4) * (i + 1) * M_PI / s.W);
        amp.push_back(amplitude / (i + 1));
    }
    // The samples run from -0.2 to 1.2 widths, so the line continues past both sides of the
    // picture.
    Hill hill{-0.2 * s.W, 1.4 * s.W / kHillSteps, {}};
    for (int i = 0; i <= kHillSteps; ++i) {
        double x = hill.x0 + i * hill.dx, y = baseY;
        for (int k = 0; k < waves; ++k)
            y += amp[k] * std::sin(freq[k] * x + phase[k]);
        hill.y.push_back(y);
    }
    return hill;
}

// Starts from a flat line at baseY and raises it to the tallest peak at each sample. Taking the
// maximum, not the sum, keeps overlapping peaks from piling up above `height`.
Hill Peaks(Scene& s, double baseY, double height, int count) {
    Hill hill{-0.2 * s.W, 1.4 * s.W / kHillSteps, std::vector<double>(kHillSteps + 1, baseY)};
    for (int k = 0; k < count; ++k) {
        double cx = s.R(-0.1, 1.1) * s.W, h = s.R(0.5, 1) * height, w = s.R(0.25, 0.45) * s.W;
        for (int i = 0; i <= kHillSteps; ++i) {
            double x = hill.x0 + i * hill.dx, t = 1 - std::abs(x - cx) / w;
            // t is 1 at the summit and 0 at distance w. The sine factor lies between 0.7 and 1 and
            // roughens the flanks: half way down a peak of 100 the line is 35 to 50 above baseY.
            if (t > 0)
                hill.y[i] = std::max(hill.y[i], baseY + h * t * (0.85 + 0.15 * std::sin(x * 40 / s.W + k)));
        }
    }
    return hill;
}

void FillBelow(Scene& s, const Hill& hill, const Paint& paint) {
    double top = *std::max_element(hill.y.begin(), hill.y.end());
    s.p.FillDistance(
        {hill.x0, -2 * s.H}, {hill.x0 + hill.dx * (hill.y.size() - 1), top},
        [&](Vec2 q) {
            // The height above the hill, divided by this root, approximates the distance square to
            // the slope, so the edge stays equally sharp on steep flanks. At slope 1, a point 10
            // above the line is about 7.1 away. Points below the line are negative, hence inside.
            double k = hill.Slope(q.x);
            return (q.y - hill.Height(q.x)) / std::sqrt(1 + k * k);
        },
        paint);
}

// Paints over the whole picture, so it has to come before the scenery. `clouds` sets the texture
// and the number of wisps and far clouds: 0.5 gives 35 and 22. The haze bands and cloudlets appear
// whatever its value.
void Sky(Scene& s, Color top, Color bottom, float clouds) {
    s.p.FillAll(s.Tex(Linear({0, s.H * 1.05}, top, {0, 0}, bottom), clouds, 0.35, 2.2));
    // Bands of haze with wavy edges, lighter and warmer or darker and cooler by turns: the steps of
    // colour a real sky shows, so that two patches of sky at different heights differ.
    int bands = s.rng.Int(10, 14);
    for (int i = 0; i < bands; ++i) {
        double y = s.R(0.12, 1.0) * s.H, half = s.R(0.008, 0.028) * s.H, amp = s.R(0.004, 0.02) * s.H;
        double phase = s.R(0, 2 * M_PI), freq = s.R(4, 12) / s.W;
        // Starts from the gradient's colour at this height, so that the band reads as part of the
        // sky.
        Color base = Mix(bottom, top, static_cast<float>(y / s.H));
        Color tint =
            i % 2 ? WithAlpha(Mix(Lighter(base, 0.4f), Hsl(0.1, 0.9, 0.8), 0.3f), float(s.R(0.3, 0.5)))
                  : WithAlpha(Mix(Darker(base, 0.25f), Hsl(0.66, 0.5, 0.4), 0.3f), float(s.R(0.2, 0.35)));
        s.p.FillDistance(
            {-0.1 * s.W, y - half - amp}, {1.1 * s.W, y + half + amp},
            [&](Vec2 q) {
                double mid = y + amp * std::sin(phase + freq * q.x);
                // The factor runs from 0.1 to 1, so a band thins and swells along its length but
                // does not break.
                return std::abs(q.y - mid) - half * (0.55 + 0.45 * std::sin(phase * 1.7 + q.x * freq * 0.37));
            },
            Solid(tint), 0.006 * s.W);
    }
    // High wisps of cirrus, and a deck of small far clouds over the whole sky.
    for (int i = 0, n = static_cast<int>(clouds * 70); i < n; ++i) {
        Vec2 c{s.R(-0.1, 1.1) * s.W, s.R(0.3, 1) * s.H};
        double len = s.R(0.04, 0.16) * s.W, a = s.R(-0.12, 0.12);
        Vec2 d{std::cos(a) * len, std::sin(a) * len};
        // `len` is half the wisp's length, as it reaches from c - d to c + d.
        s.p.Capsule(c - d, c + d, s.R(0.002, 0.006) * s.W, Solid({1, 1, 1, float(s.R(0.2, 0.45))}));
    }
    // Rows of small cloudlets (a mackerel sky), each with a shaded underside.
    for (int row = 0, rows = s.rng.Int(2, 4); row < rows; ++row) {
        double y = s.R(0.4, 1) * s.H;
        Color c = Lighter(Mix(bottom, top, static_cast<float>(y / s.H)), 0.5f);
        for (int k = 0; k < 34; ++k) {
            Vec2 q{s.R(-0.05, 1.05) * s.W, y + s.R(-0.035, 0.035) * s.H};
            double rx = s.R(0.012, 0.035) * s.W;
            float a = static_cast<float>(s.R(0.45, 0.8));
            // The shade goes first, a little lower and to the right, so that the cloudlet painted
            // over it leaves just its rim showing.
            s.p.Ellipse({q.x + rx * 0.1, q.y - rx * 0.25}, rx, rx * 0.5, 0,
                        Solid(WithAlpha(Darker(c, 0.3f), a * 0.6f)));
            s.p.Ellipse(q, rx * 0.9, rx * 0.42, 0, Solid(WithAlpha(c, a)));
        }
    }
    Color far = Lighter(Mix(top, bottom, 0.6f), 0.55f);
    for (int i = 0, n = static_cast<int>(clouds * 45); i < n; ++i)
        Cloud(s, {s.R(-0.05, 1.05) * s.W, s.R(0.22, 1) * s.H}, s.R(0.05, 0.14) * s.W,
              WithAlpha(far, float(s.R(0.55, 0.9))));
    if (s.rng.Chance(0.6))
        BirdFlock(s, {s.R(0.15, 0.85) * s.W, s.R(0.6, 0.9) * s.H}, s.rng.Int(4, 9), 0.018 * s.W);
}

// Covers the whole picture, like Sky. `stars` counts twice over in two places: 100 gives 200 faint
// stars along the milky way and 200 across the sky.
void NightSky(Scene& s, Color top, Color bottom, int stars) {
    s.p.FillAll(s.Tex(Linear({0, s.H}, top, {0, 0}, bottom), 0.7f, 0.2, 1.6));
    for (int i = 0; i < 4; ++i) // faint glows
        s.p.Circle({s.R(0, 1) * s.W, s.R(0.3, 1) * s.H}, s.R(0.15, 0.3) * s.W,
                   s.Tex(Solid(Hsl(s.R(0.5, 0.9), 0.6, 0.45, 0.3)), 0.8f, 0.05), 0.2 * s.W);
    // The milky way: a slanting band of glow and dust, crowded with faint stars.
    Vec2 a{s.R(-0.2, 0.4) * s.W, s.R(0.2, 1.1) * s.H}, b{s.R(0.6, 1.2) * s.W, s.R(0.2, 1.1) * s.H};
    Vec2 d = b - a;
    double len = std::hypot(d.x, d.y), width = s.R(0.08, 0.14) * s.W;
    // Signed distance of q from the line through a and b, by the cross product with the band's
    // direction.
    auto across = [&](Vec2 q) { return ((q.x - a.x) * -d.y + (q.y - a.y) * d.x) / len; };
    s.p.FillDistance(
        {-0.1 * s.W, -0.1 * s.H}, {1.1 * s.W, 1.1 * s.H}, [&](Vec2 q) { return std::abs(across(q)) - width; },
        s.Tex(Solid(Hsl(s.R(0.55, 0.8), 0.4, 0.7, 0.22)), 0.9f, 0.03, 2), width * 0.8);
    for (int i = 0; i < stars * 2; ++i) {
        // The average of two draws falls near 0 more often than near the ends, which crowds the
        // stars in the middle of the band. They reach out to 1.4 times `width`.
        double t = s.R(-0.2, 1.2), off = (s.R(-1, 1) + s.R(-1, 1)) * 0.5 * width * 1.4;
        // Goes t along the band from a, then `off` at right angles to it.
        Vec2 q{a.x + d.x * t - d.y / len * off, a.y + d.y * t + d.x / len * off};
        s.p.Circle(q, s.R(0.0015, 0.0035) * s.W, Solid({1, 1, 0.95f, float(s.R(0.4, 0.9))}));
    }
    for (int i = 0; i < stars * 2; ++i) {
        double r = s.R(0.002, 0.006) * s.W * (s.rng.Chance(0.1) ? 1.8 : 1);
        Vec2 q{s.R(0, 1) * s.W, s.R(0, 1) * s.H};
        Color c = Hsl(s.R(0.05, 0.65), 0.5, 0.88, s.R(0.6, 1));
        s.p.Circle(q, r, Solid(c));
        // Only stars enlarged by 1.8 can pass this size, since the others end at 0.006 widths;
        // those few get the four-pointed sparkle.
        if (r > 0.007 * s.W)
            s.p.Fill(StarPolygon(q, r * 3.5, 4, 0.18, s.R(0, 0.8)), Solid(WithAlpha(c, 0.8f)));
    }
}

// The soft halo comes first, so that the disc on top keeps a sharp edge.
void Sun(Scene& s, Vec2 c, double r, Color core) {
    s.p.Circle(c, r * 2.4, Solid(WithAlpha(core, 0.2f)), r * 1.4);
    s.p.Circle(c, r, Radial(c, r, Lighter(core, 0.55f), core));
}

void Moon(Scene& s, Vec2 c, double r) {
    s.p.Circle(c, r * 2.2, Solid({1, 1, 0.9f, 0.12f}), r * 1.2);
    s.p.Circle(
        c, r,
        s.Tex(Radial({c.x - r * 0.3, c.y + r * 0.3}, r * 1.3, {1, 1, 0.93f, 1}, {0.8f, 0.8f, 0.72f, 1}),
              0.15f, 0.02));
    // Craters lie at most about 0.71 r from the centre and measure up to 0.2 r, so they stay on
    // the disc.
    for (int i = 0; i < 4; ++i)
        s.p.Circle({c.x + s.R(-0.5, 0.5) * r, c.y + s.R(-0.5, 0.5) * r}, s.R(0.08, 0.2) * r,
                   Solid({0.7f, 0.7f, 0.65f, 0.5f}));
}

// Collects all puffs before painting any, because each of the three layers has to be finished for
// the whole cloud before the next. Painted puff by puff, one puff's shade would fall on its
// neighbour's lit side.
void Cloud(Scene& s, Vec2 c, double w, Color colour) {
    struct Puff {
        Vec2 q;
        double r;
    };
    std::vector<Puff> puffs;
    int n = s.rng.Int(4, 7);
    for (int i = 0; i < n; ++i) {
        // Puffs are spread evenly and are largest in the middle. With five, t runs -0.4, -0.2, 0,
        // 0.2, 0.4; the radius before the random factor is 0.18 w at the ends and 0.26 w in the
        // centre.
        double t = (i + 0.5) / n - 0.5, r = w * (0.16 + 0.1 * (1 - std::abs(t) * 2)) * s.R(0.8, 1.2);
        puffs.push_back({{c.x + t * w, c.y + s.R(-0.05, 0.12) * w}, r});
    }
    for (int i = 0, m = s.rng.Int(1, 3); i < m; ++i) // billows on top
        puffs.push_back({{c.x + s.R(-0.25, 0.25) * w, c.y + s.R(0.12, 0.22) * w}, w * s.R(0.1, 0.17)});
    // A shaded underside, the lit body, and highlights where the light falls.
    Color shade = Mix(Darker(colour, 0.25f), Color{0.5f, 0.55f, 0.75f, colour.a}, 0.35f);
    // The shade takes over the colour's alpha, so a see-through cloud gets an equally thin shade.
    for (const Puff& p : puffs)
        s.p.Circle({p.q.x + p.r * 0.08, p.q.y - p.r * 0.22}, p.r, Solid(shade));
    for (const Puff& p : puffs)
        s.p.Circle(
            p.q, p.r * 0.9,
            Linear({p.q.x, p.q.y + p.r}, Lighter(colour, 0.25f), {p.q.x, p.q.y - p.r}, Darker(colour, 0.1f)));
    Color shine = WithAlpha(Lighter(colour, 0.6f), colour.a * 0.7f);
    for (const Puff& p : puffs)
        s.p.Circle({p.q.x - p.r * 0.25, p.q.y + p.r * 0.35}, p.r * 0.38, Solid(shine));
}

// Fills from below the picture up to `level`, which must be above 0 because the steps below divide
// by it. Paint the sky first and boats afterwards.
void Water(Scene& s, double level, Color horizon, Color near) {
    s.p.Fill(RectPolygon(-0.1 * s.W, -0.1 * s.H, 1.1 * s.W, level),
             s.Tex(Linear({0, level}, horizon, {0, 0}, near), 0.3f, 0.12, 4));
    // Swells: bands of darker and lighter water, further apart towards the viewer.
    double y = level;
    for (int k = 0; y > -0.02 * s.H; ++k) {
        // The gap grows from 0.012 heights at the horizon to 0.042 half way down and 0.072 at the
        // bottom edge. It is never 0, so the loop ends.
        double gap = (0.012 + 0.06 * (1 - y / level)) * s.H, phase = s.R(0, 2 * M_PI),
               freq = s.R(5, 11) / s.W;
        Color band =
            k % 2 ? Color{1, 1, 1, float(s.R(0.08, 0.16))} : Color{0, 0.02f, 0.12f, float(s.R(0.1, 0.2))};
        // Half-thickness and wave together reach 0.47 of the gap from its middle, so neighbouring
        // bands do not run into each other, soft rims aside.
        double mid = y - gap * 0.5, half = gap * 0.22, amp = gap * 0.25;
        s.p.FillDistance(
            {-0.1 * s.W, mid - half - amp}, {1.1 * s.W, mid + half + amp},
            [&](Vec2 q) { return std::abs(q.y - mid - amp * std::sin(phase + freq * q.x)) - half; },
            Solid(band), 0.004 * s.W);
        y -= gap;
    }
    // Wave crests: a light top over a dark trough, larger and more spread out near the viewer.
    int crests = static_cast<int>(260 * level / s.H) + 20;
    for (int i = 0; i < crests; ++i) {
        // near01 is 0 at the horizon and 1 at the bottom edge. It takes the crest's width factor
        // from 0.4 to 1.8 and its thickness factor from 0.6 to 2.2. A draw of 0.5 gives 0.57.
        double t = s.R(0, 1), cy = level * (1 - std::pow(t, 0.8)), near01 = 1 - cy / level;
        double w = s.R(0.015, 0.05) * s.W * (0.4 + 1.4 * near01), x = s.R(-0.05, 1.05) * s.W;
        double thick = 0.0025 * s.W * (0.6 + 1.6 * near01);
        s.p.Capsule({x - w, cy - thick}, {x + w, cy - thick}, thick, Solid({0, 0.03f, 0.15f, 0.25f}));
        s.p.Capsule({x - w * 0.7, cy + thick * 0.6}, {x + w * 0.7, cy + thick * 0.6}, thick * 0.8,
                    Solid({1, 1, 1, float(s.R(0.3, 0.6))}));
    }
    for (int i = 0, n = static_cast<int>(60 * level / s.H); i < n; ++i) // glints
        s.p.Fill(StarPolygon({s.R(0, 1) * s.W, s.R(0.05, 1) * level}, s.R(0.006, 0.012) * s.W, 4, 0.2, 0),
                 Solid({1, 1, 0.95f, 0.85f}));
}

// `base` is the middle of the trunk's foot. Three triangles overlap from the bottom up: they start
// at 0.15, 0.39 and 0.63 h and end at 0.57, 0.81 and 1.05 h, so the tip stands slightly above h.
void Pine(Scene& s, Vec2 base, double h, Color c, bool snow) {
    s.p.Rect(base.x - h * 0.04, base.y, base.x + h * 0.04, base.y + h * 0.25, Solid(Darker(c, 0.55f)));
    for (int k = 0; k < 3; ++k) {
        double y = base.y + h * (0.15 + 0.24 * k), w = h * (0.34 - 0.08 * k);
        Color layer = Lighter(c, 0.07f * k);
        s.p.Fill(
            {{base.x - w, y}, {base.x + w, y}, {base.x, y + h * 0.42}},
            Linear({base.x - w, y}, Darker(layer, 0.2f), {base.x + w, y + h * 0.3}, Lighter(layer, 0.15f)));
        // The cap starts 0.24 h up a tier, where the tier is about 0.43 w to each side; at 0.45 w
        // the snow just overhangs it.
        if (snow)
            s.p.Fill({{base.x - w * 0.45, y + h * 0.24},
                      {base.x + w * 0.45, y + h * 0.24},
                      {base.x, y + h * 0.42}},
                     Solid({0.96f, 0.97f, 1, 1}));
    }
}

// The leaf circles come after the trunk and hide its upper end. The highest centre and largest
// radius put the crown's top at 1.06 h.
void RoundTree(Scene& s, Vec2 base, double h, Color leaves) {
    s.p.Capsule(base, {base.x, base.y + h * 0.55}, h * 0.05, Solid({0.38f, 0.26f, 0.16f, 1}));
    for (int i = 0; i < 6; ++i) {
        Vec2 c{base.x + s.R(-0.22, 0.22) * h, base.y + h * s.R(0.55, 0.8)};
        double r = h * s.R(0.16, 0.26);
        s.p.Circle(
            c, r,
            Linear({c.x - r, c.y + r}, Lighter(leaves, 0.25f), {c.x + r, c.y - r}, Darker(leaves, 0.25f)));
    }
}

void Palm(Scene& s, Vec2 base, double h, double lean) {
    Vec2 top{base.x + lean * h, base.y + h};
    for (int k = 0; k < 8; ++k) {
        double t0 = k / 8.0, t1 = (k + 1) / 8.0;
        // The sideways shift grows with the square of t, so the trunk leaves the ground upright
        // and bends further up: half way it has a quarter of its lean. A negative `lean` bends it
        // to the left.
        auto at = [&](double t) { return Vec2{base.x + lean * h * t * t, base.y + h * t}; };
        s.p.Capsule(at(t0), at(t1), h * (0.035 - 0.015 * t0),
                    Solid(k % 2 ? Color{0.5f, 0.36f, 0.22f, 1} : Color{0.42f, 0.3f, 0.18f, 1}));
    }
    for (int i = 0; i < 7; ++i) {
        // Seven fronds fan out from 18 to 162 degrees, each shifted slightly at random.
        double a = M_PI * (0.1 + 0.8 * i / 6.0) + s.R(-0.1, 0.1);
        Vec2 prev = top;
        for (int k = 1; k <= 6; ++k) {
            double t = k / 6.0;
            // The squared term makes the frond droop. An upright one still ends 0.05 h above the
            // crown, while one at 18 degrees ends about 0.16 h below it.
            Vec2 next{top.x + std::cos(a) * h * 0.45 * t,
                      top.y + std::sin(a) * h * 0.3 * t - h * 0.25 * t * t};
            // Thins towards the tip but keeps a tenth of the base width there.
            s.p.Capsule(prev, next, h * 0.03 * (1.1 - t),
                        Solid(Hsl(0.3 + s.R(-0.03, 0.03), 0.55, 0.3 + 0.05 * (i % 2))));
            prev = next;
        }
    }
}

// `base` is the middle of the ground line. The roof overhangs each wall by 0.1 w and adds 0.45 w
// to the height, so a house of 100 by 80 is 125 tall. `lit` changes only the colour of the
// windows.
void House(Scene& s, Vec2 base, double w, double h, Color wall, Color roof, bool lit) {
    s.p.Rect(base.x - w / 2, base.y, base.x + w / 2, base.y + h,
             s.Tex(Linear({base.x - w / 2, 0}, Lighter(wall, 0.1f), {base.x + w / 2, 0}, Darker(wall, 0.12f)),
                   0.08f, 0.03));
    s.p.Fill(
        {{base.x - w * 0.6, base.y + h}, {base.x + w * 0.6, base.y + h}, {base.x, base.y + h + w * 0.45}},
        Linear({base.x, base.y + h + w * 0.45}, Lighter(roof, 0.15f), {base.x, base.y + h},
               Darker(roof, 0.2f)));
    s.p.Rect(base.x - w * 0.1, base.y, base.x + w * 0.1, base.y + h * 0.45, Solid(Darker(roof, 0.35f)));
    Color glass = lit ? Color{1, 0.85f, 0.45f, 1} : Color{0.55f, 0.7f, 0.85f, 1};
    for (int i = 0; i < 2; ++i) {
        double x = base.x + (i ? 0.28 : -0.28) * w;
        s.p.Rect(x - w * 0.09, base.y + h * 0.45, x + w * 0.09, base.y + h * 0.75, Solid(glass));
        s.p.Rect(x - w * 0.09, base.y + h * 0.59, x + w * 0.09, base.y + h * 0.61, Solid(Darker(wall, 0.4f)));
    }
}

void Tower(Scene& s, double x0, double y0, double w, double h, Color c, bool night) {
    s.p.Rect(x0, y0, x0 + w, y0 + h,
             s.Tex(Linear({x0, 0}, Lighter(c, 0.15f), {x0 + w, 0}, Darker(c, 0.15f)), 0.06f, 0.05));
    // The column width divides the tower evenly, with at least two columns. At a picture width of
    // 1000, a tower of 120 gives 120 / 35, cut to 3, so columns of 40 with windows of 20 and a
    // margin of 10 at both sides.
    double ww = w / std::max(2, int(w / (0.035 * s.W)));
    // Stops 0.025 heights below the roof; as a window is 0.018 tall, the top row stays clear of
    // the edge.
    for (double y = y0 + 0.02 * s.H; y < y0 + h - 0.025 * s.H; y += 0.032 * s.H)
        for (double x = x0 + ww * 0.25; x < x0 + w - ww * 0.5; x += ww) {
            bool on = s.rng.Chance(night ? 0.55 : 0.3);
            Color win = on ? (night ? Hsl(0.12 + s.R(-0.03, 0.03), 0.9, s.R(0.6, 0.8))
                                    : Hsl(0.55, 0.4, s.R(0.65, 0.85)))
                           : Darker(c, 0.35f);
            s.p.Rect(x, y, x + ww * 0.5, y + 0.018 * s.H, Solid(win));
        }
}

// `c` is the middle of the hull's bottom, and all parts scale with `len`. The mast reaches 0.9 len
// up, with the larger sail to its right and the smaller, darker one to its left.
void Boat(Scene& s, Vec2 c, double len, Color hull, Color sail) {
    s.p.Fill({{c.x - len / 2, c.y + len * 0.12},
              {c.x + len / 2, c.y + len * 0.12},
              {c.x + len * 0.36, c.y},
              {c.x - len * 0.36, c.y}},
             Linear({c.x, c.y + len * 0.12}, Lighter(hull, 0.2f), {c.x, c.y}, Darker(hull, 0.3f)));
    s.p.Rect(c.x - len * 0.015, c.y + len * 0.12, c.x + len * 0.015, c.y + len * 0.9,
             Solid({0.3f, 0.22f, 0.15f, 1}));
    s.p.Fill({{c.x + len * 0.03, c.y + len * 0.18},
              {c.x + len * 0.4, c.y + len * 0.18},
              {c.x + len * 0.03, c.y + len * 0.85}},
             Linear({c.x, c.y + len * 0.85}, Lighter(sail, 0.3f), {c.x + len * 0.4, c.y + len * 0.18}, sail));
    s.p.Fill({{c.x - len * 0.03, c.y + len * 0.22},
              {c.x - len * 0.3, c.y + len * 0.22},
              {c.x - len * 0.03, c.y + len * 0.7}},
             Solid(Darker(sail, 0.12f)));
}

// Two strokes rise from `c`, the lowest point. `w` is the reach of one wing, so the bird is about
// 2 w across.
void Bird(Scene& s, Vec2 c, double w) {
    Color ink{0.12f, 0.12f, 0.18f, 1};
    s.p.Capsule({c.x - w, c.y + w * 0.4}, c, w * 0.12, Solid(ink));
    s.p.Capsule(c, {c.x + w, c.y + w * 0.4}, w * 0.12, Solid(ink));
}

void BirdFlock(Scene& s, Vec2 c, int count, double w) {
    for (int i = 0; i < count; ++i)
        Bird(s, {c.x + s.R(-0.15, 0.15) * s.W, c.y + s.R(-0.06, 0.06) * s.W}, w * s.R(0.6, 1.3));
}

// `dir` mirrors the tail and the eye. The tail comes first and its tip lies 0.07 len inside the
// body, so the body covers the joint.
void Fish(Scene& s, Vec2 c, double len, Color body, bool left) {
    double dir = left ? -1 : 1;
    s.p.Fill({{c.x - dir * len * 0.35, c.y},
              {c.x - dir * len * 0.65, c.y + len * 0.22},
              {c.x - dir * len * 0.65, c.y - len * 0.22}},
             Solid(Darker(body, 0.15f)));
    s.p.Ellipse(c, len * 0.42, len * 0.2, 0,
                Linear({c.x, c.y + len * 0.2}, Lighter(body, 0.3f), {c.x, c.y - len * 0.2}, body));
    s.p.Ellipse(c, len * 0.08, len * 0.19, 0, Solid(WithAlpha(Lighter(body, 0.55f), 0.8f)));
    Vec2 eye{c.x + dir * len * 0.25, c.y + len * 0.05};
    s.p.Circle(eye, len * 0.05, Solid({1, 1, 1, 1}));
    s.p.Circle(eye, len * 0.025, Solid({0.05f, 0.05f, 0.1f, 1}));
}

// Each petal is an ellipse that starts at the centre and reaches 1.1 r. The disc comes last
// because it hides the point where the petals meet. Five petals stand 72 degrees apart, from a
// random first angle.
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

void Planet(Scene& s, Vec2 c, double r, Color base) {
    s.p.Circle(c, r,
               s.Tex(Linear({c.x - r, c.y + r}, Lighter(base, 0.35f), {c.x + r, c.y - r}, Darker(base, 0.5f)),
                     0.25f, 0.04, 3));
    int bands = s.rng.Int(2, 4);
    for (int i = 0; i < bands; ++i) {
        double by = c.y + s.R(-0.7, 0.7) * r, bw = s.R(0.04, 0.12) * r;
        Color bc = WithAlpha(Hsl(s.hue + s.R(-0.1, 0.1), 0.6, 0.65), 0.5f);
        // The larger of two distances is inside only where both shapes are, which cuts the band
        // off at the planet's rim.
        s.p.FillDistance(
            {c.x - r, by - bw}, {c.x + r, by + bw},
            [&](Vec2 q) { return std::max(std::hypot(q.x - c.x, q.y - c.y) - r, std::abs(q.y - by) - bw); },
            Solid(bc));
    }
}

void Balloon(Scene& s, Vec2 c, double r) {
    Polygon env;
    // The round part runs from -45 degrees over the top to 225 degrees; the two points after it
    // form the narrow neck.
    for (int i = 0; i <= 40; ++i) {
        double a = -0.25 * M_PI + 1.5 * M_PI * i / 40;
        env.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    env.push_back({c.x - r * 0.25, c.y - r * 1.35});
    env.push_back({c.x + r * 0.25, c.y - r * 1.35});
    // Moves the last point, the right neck corner, to the front. The ring of points keeps its
    // order, so the shape is unchanged.
    std::rotate(env.begin(), env.end() - 1, env.end());
    Color a = Hsl(s.R(0, 1), 0.85, 0.55), b = Hsl(s.R(0, 1), 0.8, 0.7);
    s.p.Fill(env, Linear({c.x - r, c.y + r}, Lighter(a, 0.2f), {c.x + r, c.y - r}, Darker(a, 0.25f)));
    int stripes = s.rng.Int(2, 4);
    for (int i = 0; i < stripes; ++i) {
        // Stripes are evenly spaced and together take a quarter of the width. Two of them lie at
        // -0.5 r and 0.5 r, each r / 4 wide. The distance below cuts them to the envelope's
        // outline.
        double x = c.x - r + (2.0 * i + 1) * r / stripes, hw = r / (stripes * 4.0);
        s.p.FillDistance(
            {c.x - r, c.y - r * 1.4}, {c.x + r, c.y + r},
            [&](Vec2 q) { return std::max(PolygonDistance(env, q), std::abs(q.x - x) - hw); }, Solid(b));
    }
    Color rope{0.35f, 0.25f, 0.15f, 1};
    s.p.Capsule({c.x - r * 0.25, c.y - r * 1.35}, {c.x - r * 0.18, c.y - r * 1.6}, r * 0.02, Solid(rope));
    s.p.Capsule({c.x + r * 0.25, c.y - r * 1.35}, {c.x + r * 0.18, c.y - r * 1.6}, r * 0.02, Solid(rope));
    // The basket hangs from the rope ends at -1.6 r, which makes the whole balloon 2.8 r tall.
    s.p.Rect(c.x - r * 0.2, c.y - r * 1.8, c.x + r * 0.2, c.y - r * 1.6, Solid({0.55f, 0.35f, 0.2f, 1}));
}

// y0 and y1 are fractions of the picture's height, not positions as in Water or Tower.
void Tufts(Scene& s, double y0, double y1, int count, Color c) {
    for (int i = 0; i < count; ++i) {
        Vec2 b{s.R(0, 1) * s.W, s.R(y0, y1) * s.H};
        // Tufts higher in the picture are smaller, as if further away: the factor is 1.4 at the
        // bottom edge and 0.9 half way up.
        double h = s.R(0.015, 0.035) * s.W * (1.4 - b.y / s.H);
        // About one tuft in seven takes most of its colour from a random hue, which scatters
        // flower-like spots in the grass.
        Color k = Mix(c, Hsl(s.R(0, 1), 0.6, 0.6), s.rng.Chance(0.15) ? 0.7f : 0.1f);
        for (int j = -1; j <= 1; ++j)
            s.p.Capsule(b, {b.x + j * h * 0.4, b.y + h * (1 - 0.2 * std::abs(j))}, h * 0.08, Solid(k));
    }
}

// Scatters its marks over the whole picture, foreground included, so call it after the scenery;
// anything painted later would cover them.
void MoodLayer(Scene& s) {
    switch (s.mood) {
    case Mood::Autumn:
        for (int i = 0; i < 28; ++i) { // falling leaves
            Vec2 c{s.R(0, 1) * s.W, s.R(0, 1) * s.H};
            double r = s.R(0.012, 0.025) * s.W;
            s.p.Ellipse(c, r, r * 0.45, s.R(0, M_PI), Solid(Hsl(s.R(0.0, 0.12), 0.85, s.R(0.4, 0.6))));
        }
        break;
    case Mood::Spring:
        for (int i = 0; i < 30; ++i) { // blossom petals and a few butterflies
            Vec2 c{s.R(0, 1) * s.W, s.R(0, 1) * s.H};
            s.p.Ellipse(c, 0.012 * s.W, 0.007 * s.W, s.R(0, M_PI), Solid(Hsl(0.93, 0.7, s.R(0.8, 0.9), 0.9)));
        }
        for (int i = 0; i < 4; ++i) {
            Vec2 c{s.R(0.1, 0.9) * s.W, s.R(0.2, 0.9) * s.H};
            Color wing = Hsl(s.R(0, 1), 0.8, 0.6);
            s.p.Ellipse({c.x - 0.02 * s.W, c.y}, 0.02 * s.W, 0.013 * s.W, 0.5, Solid(wing));
            s.p.Ellipse({c.x + 0.02 * s.W, c.y}, 0.02 * s.W, 0.013 * s.W, -0.5, Solid(wing));
            s.p.Capsule({c.x, c.y - 0.012 * s.W}, {c.x, c.y + 0.012 * s.W}, 0.003 * s.W,
                        Solid({0.1f, 0.1f, 0.1f, 1}));
        }
        break;
    case Mood::WinterNight:
        for (int i = 0; i < 140; ++i) // snowfall
            s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.002, 0.006) * s.W, Solid({1, 1, 1, 0.85f}));
        for (int k = 0; k < 2; ++k) { // a garland of coloured lights
            double y = s.H * s.R(0.55, 0.9), sag = s.R(0.03, 0.08) * s.H;
            for (int i = 0; i <= 24; ++i) {
                // A parabola that is 0 at both ends and 1 in the middle: the string hangs by the
                // full `sag` at half the width and by three quarters of it at a quarter.
                double t = i / 24.0, x = t * s.W, yy = y - sag * 4 * t * (1 - t);
                s.p.Circle({x, yy}, 0.007 * s.W, Solid(Hsl(i * 0.17, 0.9, 0.62)), 0.004 * s.W);
            }
        }
        break;
    case Mood::Starry:
        for (int k = 0; k < 3; ++k) { // constellations: bright stars joined by fine lines
            Vec2 c{s.R(0.15, 0.85) * s.W, s.R(0.15, 0.85) * s.H};
            Vec2 prev = c;
            for (int i = 0; i < 5; ++i) {
                // Each star is placed from the one before, so the five form a chain. The starting
                // point itself gets a line but no star.
                Vec2 next{prev.x + s.R(-0.12, 0.12) * s.W, prev.y + s.R(-0.12, 0.12) * s.W};
                s.p.Capsule(prev, next, 0.0018 * s.W, Solid({0.8f, 0.85f, 1, 0.6f}));
                s.p.Fill(StarPolygon(next, 0.014 * s.W, 4, 0.3, 0.3), Solid({1, 1, 0.9f, 1}));
                prev = next;
            }
        }
        break;
    case Mood::None:
        break;
    }
}

} // namespace Quiltra::Gen
