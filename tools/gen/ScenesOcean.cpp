/*
 * Paints ocean-themed pictures onto a Scene, with PaintOcean choosing one of twelve compositions
 * from a table. A composition lays down a background first and then adds shapes from back to
 * front, so the order of calls decides what hides what. Shared helpers such as Deep, Seabed and
 * SeaSurface take heights as fractions of the canvas, and y grows upward from the bottom edge.
 * Sizes often follow s.W on both axes, which keeps a shape's proportions when the canvas ratio
 * changes. Variation comes from random draws through s.R and s.rng and, in places, from s.hue.
 */
#include "ThemeScenes.h"

#include <cmath>
#include <iterator>

namespace Quiltra::Gen {

namespace {

// Covers the entire canvas, so whatever should stay visible has to be painted after it. The
// gradient falls from lightness lightTop at the top edge to 0.12 at the bottom. The scene hue
// shifts the water only slightly: a hue of 0 gives 0.5 and a hue of 1 gives 0.62.
void Deep(Scene& s, double lightTop) {
    double h = 0.5 + s.hue * 0.12;
    s.p.FillAll(
        s.Tex(Linear({0, s.H}, Hsl(h, 0.7, lightTop), {0, 0}, Hsl(h + 0.08, 0.75, 0.12)), 0.4f, 0.12, 1.5));
    for (int i = 0; i < 5; ++i) {
        double x = s.R(0, 1) * s.W, w = s.R(0.04, 0.1) * s.W;
        // A slanted light ray that starts above the top edge and widens on its way down. With w at
        // 0.05 W it is 0.1 W wide at the top and 0.2 W at the bottom, moved 0.3 W to the left. Its
        // white fades to nothing at 0.2 H, so the bottom edge of the shape does not show.
        s.p.Fill({{x - w, s.H * 1.1}, {x + w, s.H * 1.1}, {x + w * 3 - 0.3 * s.W, 0}, {x - w - 0.3 * s.W, 0}},
                 Linear({0, s.H}, {1, 1, 1, 0.2f}, {0, 0.2 * s.H}, {1, 1, 1, 0}));
    }
}

// Takes level as the fraction of the canvas height around which the sand's edge runs. Callers root
// weeds a little below that value, so the two numbers have to move together.
void Seabed(Scene& s, double level) {
    Hill sand = Ridge(s, s.H * level, s.H * 0.04, 2);
    FillBelow(s, sand,
              s.Tex(Linear({0, s.H * (level + 0.05)}, Hsl(0.1, 0.5, 0.68), {0, 0}, Hsl(0.07, 0.45, 0.4)),
                    0.4f, 0.04, 3));
    // Stones stay between the bottom edge and level, so their centres do not rise above the
    // nominal sand height.
    for (int i = 0; i < 14; ++i)
        s.p.Ellipse({s.R(0, 1) * s.W, s.R(0, level) * s.H}, s.R(0.015, 0.04) * s.W, s.R(0.008, 0.02) * s.W,
                    s.R(-0.4, 0.4), Solid(Hsl(s.R(0, 1), 0.3, s.R(0.35, 0.8))));
}

// Grows n strands upward from height y, given as a fraction of H. Reef passes 0.12 over a seabed
// at 0.15, and SplitView passes 0.08 over one at 0.1, which keeps the roots inside the sand.
void Weeds(Scene& s, int n, double y) {
    for (int i = 0; i < n; ++i) {
        double x = s.R(0, 1) * s.W, amp = s.R(0.02, 0.05) * s.W, len = s.R(0.2, 0.45) * s.H, ph = s.R(0, 6);
        Color c = Hsl(0.3 + s.R(-0.08, 0.08), 0.6, s.R(0.3, 0.45));
        Vec2 prev{x, y * s.H};
        for (int k = 1; k <= 10; ++k) {
            // The sway is measured from the root x and not from the previous point, so a strand
            // stays within amp of its root however the sine runs. The height climbs by a tenth of
            // len per step.
            Vec2 next{x + amp * std::sin(ph + k * 0.6), y * s.H + len * k / 10};
            // Tapers the strand: the factor is about 1.12 at k = 1 and about 0.37 at k = 10.
            s.p.Capsule(prev, next, 0.012 * s.W * (1.2 - k / 12.0), Solid(c));
            prev = next;
        }
    }
}

void Bubbles(Scene& s, int n) {
    for (int i = 0; i < n; ++i)
        s.p.Ring({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.006, 0.02) * s.W, 0.0025 * s.W,
                 Solid({1, 1, 1, 0.6f}));
}

void School(Scene& s, int n, double y0, double y1) {
    for (int i = 0; i < n; ++i)
        Fish(s, {s.R(0.05, 0.95) * s.W, s.R(y0, y1) * s.H}, s.R(0.08, 0.2) * s.W, Hsl(s.R(0, 1), 0.85, 0.58),
             s.rng.Chance(0.5));
}

// Builds n clumps of seven overlapping circles. The blobs scatter to both sides of c but only
// upward from it, and later ones are lighter, up to 0.3 for the last, so the bright ones lie on
// top.
void Coral(Scene& s, int n) {
    for (int i = 0; i < n; ++i) {
        Vec2 c{s.R(0.05, 0.95) * s.W, s.R(0.05, 0.18) * s.H};
        // The hue range runs past 1 to reach from pink through red to orange, which relies on Hsl
        // wrapping such values.
        Color col = Hsl(s.R(0.88, 1.1), 0.7, 0.6);
        for (int k = 0; k < 7; ++k)
            s.p.Circle({c.x + s.R(-0.08, 0.08) * s.W, c.y + s.R(0, 0.1) * s.H}, s.R(0.02, 0.05) * s.W,
                       Solid(Lighter(col, 0.05f * k)));
    }
}

void SeaSurface(Scene& s, double level, bool dusk) {
    Color top = dusk ? Hsl(0.7, 0.5, 0.35) : Hsl(0.58, 0.6, 0.55),
          low = dusk ? Hsl(0.05, 0.9, 0.65) : Hsl(0.55, 0.5, 0.85);
    Sky(s, top, low, 0.25f);
    for (int i = 0; i < 3; ++i)
        Cloud(s, {s.R(0, 1) * s.W, s.R(level + 0.15, 0.95) * s.H}, s.R(0.2, 0.4) * s.W,
              dusk ? Hsl(0.95, 0.5, 0.75) : Color{1, 1, 1, 0.9f});
    Water(s, s.H * level, dusk ? Hsl(0.05, 0.6, 0.6) : Hsl(0.52, 0.6, 0.55), Hsl(0.6, 0.7, 0.25));
}

// Works from back to front: water, sand, plants, coral, fish, and bubbles last so that they float
// over everything else.
void Reef(Scene& s) {
    Deep(s, 0.6);
    Seabed(s, 0.15);
    Weeds(s, 7, 0.12);
    Coral(s, 4);
    School(s, 8, 0.3, 0.9);
    Bubbles(s, 20);
}

void Sailboat(Scene& s) {
    SeaSurface(s, 0.45, true);
    Sun(s, {s.R(0.2, 0.8) * s.W, 0.5 * s.H}, 0.1 * s.W, Hsl(0.08, 0.95, 0.6));
    // The near boat sits low at 0.28 H and is 0.5 W in size, while the next one is 0.1 W at 0.42
    // H, just under the horizon at 0.45 H. Lower and larger reads as closer.
    Boat(s, {s.R(0.3, 0.6) * s.W, 0.28 * s.H}, 0.5 * s.W, Hsl(0.6, 0.4, 0.25), {0.97f, 0.95f, 0.9f, 1});
    Boat(s, {s.R(0.7, 0.9) * s.W, 0.42 * s.H}, 0.1 * s.W, Hsl(0.0, 0.5, 0.4), Hsl(0.1, 0.8, 0.7));
    for (int i = 0; i < 5; ++i)
        Bird(s, {s.R(0.1, 0.9) * s.W, s.R(0.6, 0.9) * s.H}, 0.03 * s.W);
}

// Stacks the building from fixed heights that must agree: the bands run from 0.48 H to 0.78 H, the
// lamp room to 0.84 H and the roof to 0.89 H. Changing the number or height of the bands means
// moving the parts above them.
void Lighthouse(Scene& s) {
    SeaSurface(s, 0.35, s.rng.Chance(0.5));
    double x = s.R(0.55, 0.75) * s.W;
    s.p.Fill(
        {{0.25 * s.W, -0.1 * s.H},
         {1.1 * s.W, -0.1 * s.H},
         {1.1 * s.W, 0.45 * s.H},
         {x + 0.12 * s.W, 0.5 * s.H},
         {x - 0.2 * s.W, 0.45 * s.H},
         {0.35 * s.W, 0.2 * s.H}},
        s.Tex(Linear({0.3 * s.W, 0}, Hsl(0.08, 0.2, 0.45), {s.W, 0}, Hsl(0.08, 0.2, 0.22)), 0.45f, 0.05));
    for (int i = 0; i < 6; ++i) {
        // The upper half-width w1 equals the next band's w0, so the tapered sides join without a
        // step. For example, band 0 goes from 0.07 W to 0.065 W, and band 1 starts at 0.065 W.
        double y0 = 0.48 * s.H + i * 0.05 * s.H, w0 = 0.07 * s.W - i * 0.005 * s.W, w1 = w0 - 0.005 * s.W;
        s.p.Fill({{x - w0, y0}, {x + w0, y0}, {x + w1, y0 + 0.05 * s.H}, {x - w1, y0 + 0.05 * s.H}},
                 Solid(i % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Hsl(0.0, 0.7, 0.45)));
    }
    s.p.Rect(x - 0.05 * s.W, 0.78 * s.H, x + 0.05 * s.W, 0.84 * s.H, Solid({1, 0.95f, 0.6f, 1}));
    s.p.Fill({{x - 0.06 * s.W, 0.84 * s.H}, {x + 0.06 * s.W, 0.84 * s.H}, {x, 0.89 * s.H}},
             Solid(Hsl(0.0, 0.5, 0.3)));
    // The beam starts at x in the middle of the lamp room, 0.81 H, and opens toward a point beyond
    // the left edge. Its low alpha lets the sky show through.
    s.p.Fill({{x, 0.81 * s.H}, {-0.1 * s.W, 0.9 * s.H}, {-0.1 * s.W, 0.7 * s.H}}, Solid({1, 1, 0.8f, 0.2f}));
    for (int i = 0; i < 25; ++i)
        Cloud(s, {s.R(0, 0.5) * s.W, s.R(0.05, 0.3) * s.H}, s.R(0.05, 0.12) * s.W, {1, 1, 1, 0.7f}); // foam
}

void Turtle(Scene& s) {
    Deep(s, 0.55);
    Seabed(s, 0.1);
    Bubbles(s, 15);
    Vec2 c{s.R(0.4, 0.6) * s.W, s.R(0.45, 0.6) * s.H};
    double r = 0.3 * s.W;
    Color skin = Hsl(0.25, 0.35, 0.45);
    for (int i = 0; i < 4; ++i) {
        // Places the flippers on the diagonals at 45, 135, 225 and 315 degrees. The same angle
        // turns the ellipse, so its long axis points away from the body, and the shell painted
        // afterwards covers the inner ends.
        double a = M_PI / 4 + i * M_PI / 2;
        s.p.Ellipse({c.x + std::cos(a) * r * 0.9, c.y + std::sin(a) * r * 0.8}, r * 0.45, r * 0.16, a,
                    Solid(skin));
    }
    s.p.Circle({c.x + r * 1.05, c.y}, r * 0.22, Solid(skin));
    s.p.Circle({c.x + r * 1.15, c.y + r * 0.06}, r * 0.04, Solid({0.05f, 0.05f, 0.05f, 1}));
    s.p.Ellipse(c, r, r * 0.75, 0,
                Linear({c.x, c.y + r}, Hsl(0.12, 0.5, 0.45), {c.x, c.y - r}, Hsl(0.1, 0.5, 0.22)));
    // Lays five by three plates over the shell. In C++ the remainder keeps its sign, so j % 2 is
    // -1, 0 and 1 here: the lower row shifts left by 0.17 r, the middle stays and the upper row
    // shifts right.
    for (int i = -2; i <= 2; ++i)
        for (int j = -1; j <= 1; ++j)
            s.p.Fill(StarPolygon({c.x + i * r * 0.35 + (j % 2) * r * 0.17, c.y + j * r * 0.4}, r * 0.16, 6,
                                 1.0, 0),
                     Solid(Hsl(0.1 + 0.02 * i, 0.5, 0.35 + 0.04 * j)));
    School(s, 5, 0.1, 0.95);
}

void Jellyfish(Scene& s) {
    s.p.FillAll(s.Tex(Linear({0, s.H}, Hsl(0.62, 0.7, 0.3), {0, 0}, Hsl(0.7, 0.7, 0.06)), 0.5f, 0.1, 1.5));
    for (int i = 0; i < 7; ++i) {
        // Gives each jellyfish its own height band, from about 0.09 H for i = 0 to about 0.89 H
        // for i = 6, while x is random.
        Vec2 c{s.R(0.1, 0.9) * s.W, (i + 0.7) / 7.5 * s.H};
        double r = s.R(0.07, 0.15) * s.W;
        Color col = Hsl(s.R(0.75, 1.05), 0.8, 0.65, 0.85);
        // Five tentacles hang from 0.7 r left to 0.7 r right of the centre and reach 2.4 r down in
        // eight steps. They are painted before the bell so that it hides where they begin.
        for (int k = 0; k < 5; ++k) {
            double x = c.x + (k - 2) * r * 0.35, ph = s.R(0, 6);
            Vec2 prev{x, c.y};
            for (int j = 1; j <= 8; ++j) {
                Vec2 next{x + std::sin(ph + j) * r * 0.15, c.y - r * 0.3 * j};
                s.p.Capsule(prev, next, r * 0.03, Solid(WithAlpha(col, 0.6f)));
                prev = next;
            }
        }
        // The bell is the upper half of a flattened circle. Taking the maximum of two signed
        // distances keeps only points inside both shapes, here the oval and the half-plane above
        // c.y. The factor 1.3 limits the height to r / 1.3, about 0.77 r, so the box up to c.y + r
        // is large enough.
        s.p.FillDistance(
            {c.x - r, c.y}, {c.x + r, c.y + r},
            [&](Vec2 q) { return std::max(std::hypot(q.x - c.x, (q.y - c.y) * 1.3) - r, c.y - q.y); },
            Radial({c.x, c.y + r * 0.5}, r, Lighter(col, 0.4f), col));
    }
    for (int i = 0; i < 60; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.002, 0.005) * s.W, Solid({0.7f, 0.9f, 1, 0.7f}));
}

void WhaleTail(Scene& s) {
    SeaSurface(s, 0.5, s.rng.Chance(0.6));
    Vec2 c{s.R(0.35, 0.65) * s.W, 0.4 * s.H};
    Color dark = Hsl(0.6, 0.25, 0.2);
    // The stalk rises from 0.35 H to 0.58 H and so crosses the waterline at 0.5 H. The flukes
    // overlap its upper end, and the foam clouds painted last gather around its foot.
    s.p.Capsule({c.x, c.y - 0.05 * s.H}, {c.x, c.y + 0.18 * s.H}, 0.04 * s.W, Solid(dark));
    // Steps from -1 to 1, which mirrors both the offset and the tilt of the two flukes.
    for (int side = -1; side <= 1; side += 2)
        s.p.Ellipse({c.x + side * 0.15 * s.W, c.y + 0.24 * s.H}, 0.17 * s.W, 0.05 * s.W, side * 0.35,
                    Linear({c.x, c.y + 0.3 * s.H}, Lighter(dark, 0.2f), {c.x, c.y + 0.2 * s.H}, dark));
    for (int i = 0; i < 40; ++i)
        s.p.Circle({c.x + s.R(-0.2, 0.2) * s.W, c.y + s.R(-0.08, 0.3) * s.H}, s.R(0.003, 0.012) * s.W,
                   Solid({1, 1, 1, 0.8f}));
    for (int i = 0; i < 12; ++i)
        Cloud(s, {c.x + s.R(-0.25, 0.25) * s.W, c.y - 0.05 * s.H}, s.R(0.05, 0.1) * s.W, {1, 1, 1, 0.75f});
}

void BeachFromAbove(Scene& s) {
    double edge = s.R(0.35, 0.5);
    s.p.FillAll(s.Tex(Linear({0, 0}, Hsl(0.11, 0.55, 0.8), {s.W, 0}, Hsl(0.09, 0.5, 0.65)), 0.3f, 0.05));
    // The sea lies where the distance is negative, to the left of a shoreline that swings 0.05 W
    // around edge. The box extends past the canvas on each side so that its own border stays out
    // of view.
    s.p.FillDistance(
        {-0.1 * s.W, -0.1 * s.H}, {1.1 * s.W, 1.1 * s.H},
        [&](Vec2 q) { return q.x - s.W * (edge + 0.05 * std::sin(q.y / s.H * 7)); },
        s.Tex(Linear({0, 0}, Hsl(0.55, 0.7, 0.3), {s.W * edge, 0}, Hsl(0.48, 0.6, 0.6)), 0.35f, 0.06, 0.5));
    for (int i = 0; i < 5; ++i)
        s.p.Capsule({s.W * (edge + 0.04), s.R(0, 1) * s.H}, {s.W * (edge + 0.04), s.R(0, 1) * s.H},
                    0.008 * s.W, Solid({1, 1, 1, 0.6f}));
    for (int i = 0; i < 7; ++i) {
        // Spreads seven items over even rows, and edge + 0.15 keeps them on the sand beyond the
        // shoreline's swing. Odd rows get a rectangular towel, even rows a round parasol.
        Vec2 c{s.R(edge + 0.15, 0.95) * s.W, (i + 0.5) / 7 * s.H};
        if (i % 2)
            s.p.Rect(c.x - 0.05 * s.W, c.y - 0.08 * s.W, c.x + 0.05 * s.W, c.y + 0.08 * s.W,
                     Solid(Hsl(s.R(0, 1), 0.7, 0.6)));
        else
            for (int k = 0; k < 8; ++k) {
                // One of eight 45 degree wedges. Because eight is even, white and colour keep
                // alternating where the last wedge meets the first.
                double a0 = k * M_PI / 4, a1 = a0 + M_PI / 4, r = 0.1 * s.W;
                s.p.Fill({c,
                          {c.x + std::cos(a0) * r, c.y + std::sin(a0) * r},
                          {c.x + std::cos(a1) * r, c.y + std::sin(a1) * r}},
                         Solid(k % 2 ? Color{1, 1, 1, 1} : Hsl(s.hue + i * 0.1, 0.75, 0.55)));
            }
    }
    for (int i = 0; i < 20; ++i)
        s.p.Circle({s.R(edge, 1) * s.W, s.R(0, 1) * s.H}, 0.006 * s.W, Solid(Hsl(0.08, 0.4, 0.4)));
}

void Harbour(Scene& s) {
    // Drawn once and handed to both the sea and the houses, so that the lighting of the two
    // agrees.
    bool dusk = s.rng.Chance(0.5);
    SeaSurface(s, 0.45, dusk);
    // The house bases use 0.45 H, the same value as the sea level above, so a change to one needs
    // the other. Seven centres lie W / 7 apart, starting at half that distance.
    for (int i = 0; i < 7; ++i)
        House(s, {(i + 0.5) / 7 * s.W, 0.45 * s.H}, 0.12 * s.W, s.R(0.1, 0.2) * s.W,
              Hsl(s.R(0, 1), 0.5, 0.65), Hsl(0.02, 0.6, 0.4), dusk);
    s.p.Rect(-0.1 * s.W, 0.05 * s.H, 0.35 * s.W, 0.09 * s.H,
             s.Tex(Solid(Hsl(0.08, 0.4, 0.35)), 0.3f, 0.02, 4)); // pier
    for (int i = 0; i < 4; ++i)
        s.p.Rect(i * 0.1 * s.W, -0.1 * s.H, i * 0.1 * s.W + 0.02 * s.W, 0.09 * s.H,
                 Solid(Hsl(0.07, 0.4, 0.25)));
    for (int i = 0; i < 5; ++i)
        Boat(s, {s.R(0.15, 0.9) * s.W, s.R(0.08, 0.38) * s.H}, s.R(0.12, 0.25) * s.W,
             Hsl(s.R(0, 1), 0.6, 0.5), Hsl(s.R(0, 1), 0.3, 0.9));
}

void SplitView(Scene& s) {
    double level = 0.55;
    SeaSurface(s, level, false);
    Deep(s, 0.5);
    // Deep has covered the full canvas, so the part above level is painted again as sky. Clouds,
    // boat and the white waterline have to follow this step.
    s.p.Fill(RectPolygon(-0.1 * s.W, level * s.H, 1.1 * s.W, 1.1 * s.H),
             Linear({0, s.H}, Hsl(0.58, 0.6, 0.55), {0, level * s.H}, Hsl(0.55, 0.5, 0.85)));
    for (int i = 0; i < 3; ++i)
        Cloud(s, {s.R(0, 1) * s.W, s.R(0.75, 0.95) * s.H}, s.R(0.2, 0.35) * s.W, {1, 1, 1, 0.9f});
    Boat(s, {s.R(0.3, 0.7) * s.W, level * s.H}, 0.35 * s.W, Hsl(0.0, 0.6, 0.45), {0.97f, 0.97f, 0.95f, 1});
    s.p.Rect(-0.1 * s.W, level * s.H - 0.004 * s.H, 1.1 * s.W, level * s.H + 0.004 * s.H,
             Solid({1, 1, 1, 0.8f}));
    Seabed(s, 0.1);
    Weeds(s, 5, 0.08);
    School(s, 6, 0.15, 0.5);
}

void Octopus(Scene& s) {
    Deep(s, 0.45);
    Seabed(s, 0.25);
    Bubbles(s, 14);
    Vec2 c{s.R(0.35, 0.65) * s.W, 0.45 * s.H};
    Color body = Hsl(0.04, 0.8, 0.5);
    for (int k = 0; k < 8; ++k) {
        // The arms fan out over the lower half, from 1.05 pi for k = 0 to 1.95 pi for k = 7, where
        // the sine is negative and so points down.
        double a = M_PI * (1.05 + 0.9 * k / 7.0), curl = s.R(-1.5, 1.5);
        Vec2 prev = c;
        for (int j = 1; j <= 12; ++j) {
            // Squaring t leaves an arm nearly straight at the body and bends it mostly toward the
            // tip. At t = 0.5 only a quarter of curl applies.
            double t = j / 12.0, aa = a + curl * t * t;
            // Steps on from the previous point, so the bends add up along the arm. Twelve steps of
            // 0.04 W give a length of 0.48 W.
            Vec2 next{prev.x + std::cos(aa) * 0.04 * s.W, prev.y + std::sin(aa) * 0.04 * s.W};
            s.p.Capsule(prev, next, 0.03 * s.W * (1 - t * 0.8), Solid(Lighter(body, 0.04f * (k % 3))));
            if (j % 3 == 0) s.p.Circle(next, 0.008 * s.W, Solid(Hsl(0.05, 0.5, 0.8)));
            prev = next;
        }
    }
    // The body reaches 0.03 H below c, which covers the point where the arms meet. The eyes come
    // after it for the same reason of order.
    s.p.Ellipse({c.x, c.y + 0.1 * s.H}, 0.15 * s.W, 0.13 * s.H, 0,
                s.Tex(Radial({c.x - 0.05 * s.W, c.y + 0.15 * s.H}, 0.2 * s.W, Lighter(body, 0.25f),
                             Darker(body, 0.2f)),
                      0.2f, 0.02));
    for (int side = -1; side <= 1; side += 2) {
        s.p.Circle({c.x + side * 0.05 * s.W, c.y + 0.06 * s.H}, 0.025 * s.W, Solid({1, 1, 1, 1}));
        s.p.Circle({c.x + side * 0.05 * s.W, c.y + 0.06 * s.H}, 0.012 * s.W, Solid({0.05f, 0.05f, 0.1f, 1}));
    }
    School(s, 3, 0.6, 0.95);
}

void Shells(Scene& s) {
    s.p.FillAll(s.Tex(Linear({0, s.H}, Hsl(0.1, 0.5, 0.78), {s.W, 0}, Hsl(0.08, 0.45, 0.6)), 0.3f, 0.05));
    for (int i = 0; i < 30; ++i) { // ripples in the sand
        double y = s.R(0, 1) * s.H, x = s.R(0, 1) * s.W;
        s.p.Capsule({x - 0.15 * s.W, y}, {x + 0.15 * s.W, y + 0.02 * s.H}, 0.004 * s.W,
                    Solid(Hsl(0.08, 0.4, 0.55, 0.6)));
    }
    // Water fills the area above a wavy line around 0.8 H. That line dips to 0.77 H at the lowest,
    // so a box starting at 0.75 H does not cut it off.
    s.p.FillDistance(
        {-0.1 * s.W, 0.75 * s.H}, {1.1 * s.W, 1.1 * s.H},
        [&](Vec2 q) { return 0.8 * s.H + 0.03 * s.H * std::sin(q.x / s.W * 8) - q.y; },
        s.Tex(Linear({0, s.H}, Hsl(0.52, 0.6, 0.4), {0, 0.8 * s.H}, Hsl(0.48, 0.5, 0.7)), 0.3f, 0.04));
    for (int i = 0; i < 6; ++i) {
        // Rows run from about 0.06 H to 0.63 H, which leaves the centres below the water's edge.
        // Odd rows hold a starfish and even rows a shell of seven fanned ribs.
        Vec2 c{s.R(0.1, 0.9) * s.W, (i + 0.5) / 6.5 * 0.75 * s.H};
        if (i % 2)
            s.p.Fill(StarPolygon(c, s.R(0.07, 0.11) * s.W, 5, 0.45, s.R(0, 1)),
                     s.Tex(Solid(Hsl(s.R(0.0, 0.1), 0.8, 0.55)), 0.3f, 0.01));
        else {
            double r = s.R(0.05, 0.08) * s.W;
            for (int k = 0; k < 7; ++k)
                s.p.Ellipse({c.x + (k - 3) * r * 0.18, c.y + std::abs(k - 3) * -r * 0.1}, r * 0.22, r,
                            (k - 3) * 0.22, Solid(Hsl(0.07, 0.3, 0.65 + 0.04 * (k % 2))));
        }
    }
    for (int i = 0; i < 40; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 0.75) * s.H}, s.R(0.004, 0.012) * s.W,
                   Solid(Hsl(s.R(0, 0.2), 0.2, s.R(0.3, 0.9))));
}

void Dolphins(Scene& s) {
    SeaSurface(s, 0.45, true);
    Sun(s, {s.R(0.2, 0.8) * s.W, 0.5 * s.H}, 0.12 * s.W, Hsl(0.1, 0.95, 0.65));
    for (int i = 0; i < 3; ++i) {
        Vec2 c{(i + 0.5) / 3 * s.W + s.R(-0.05, 0.05) * s.W, s.R(0.45, 0.65) * s.H};
        double r = s.R(0.12, 0.18) * s.W;
        Color grey = Hsl(0.6, 0.15, 0.45);
        Vec2 prev{c.x - r, c.y - r * 0.6};
        for (int k = 1; k <= 10; ++k) {
            double a = M_PI * (1 - k / 10.0);
            Vec2 next{c.x + std::cos(a) * -r, c.y + std::sin(a) * r * 0.6 - r * 0.6 + r * 0.6};
            // The body is thickest in the middle: the factor is 0.13 at k = 5 and 0.05 at k = 10.
            s.p.Capsule(prev, next, r * (0.13 - 0.08 * std::abs(k - 5) / 5.0), Solid(grey));
            prev = next;
        }
        s.p.Fill({{c.x, c.y + r * 0.55}, {c.x - r * 0.1, c.y + r * 0.85}, {c.x + r * 0.15, c.y + r * 0.6}},
                 Solid(grey));
    }
    for (int i = 0; i < 30; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0.4, 0.5) * s.H}, s.R(0.003, 0.01) * s.W, Solid({1, 1, 1, 0.8f}));
}

} // namespace

// Entry point for the ocean theme. The position in the table is the composition's number, so
// inserting or reordering entries changes which picture a number gives.
void PaintOcean(Scene& s, int composition) {
    // The twelve compositions in the order the catalog numbers them.
    constexpr void (*kScenes[])(Scene&) = {Reef,      Sailboat,  Lighthouse,     Turtle,
                                           Jellyfish, WhaleTail, BeachFromAbove, Harbour,
                                           SplitView, Octopus,   Shells,         Dolphins};
    // The remainder wraps numbers past the end, so 13 gives entry 1, Sailboat. The cast to an
    // unsigned type comes first so that a negative number also ends up as a valid index.
    kScenes[static_cast<size_t>(composition) % std::size(kScenes)](s);
}

} // namespace Quiltra::Gen
