/*
 * Paints flower pictures in layers into the Scene it is given. PaintFlowers picks one composition
 * function from a table; that function lays down a background, in some scenes through Garden, and
 * then adds plants made by small helpers such as Stem, Rose and LilyPad. Positions and sizes are
 * fractions of s.W and s.H, with y growing upwards. Later shapes cover earlier ones, so the order
 * of calls is the depth order, and what is far away has to be drawn first.
 */
#include "ThemeScenes.h"

#include <cmath>
#include <iterator>

namespace Quiltra::Gen {

namespace {

Color Petal(Scene& s) {
    // Hues count in full turns, so adding 0.5 gives the opposite colour. The sum is not wrapped
    // here: a hue of 0.9 plus 0.5 reaches Hsl as 1.4.
    return Hsl(s.hue + s.R(-0.12, 0.12) + (s.rng.Chance(0.4) ? 0.5 : 0), 0.75, s.R(0.5, 0.7));
}

// w scales the leaf as well as the stalk. The leaf's centre is 5w right of the stalk's middle, and
// tilted by 0.5 radians its half length of 6w reaches back about 5.3w, so the inner tip just meets
// the stalk. Changing one factor alone would detach it.
void Stem(Scene& s, Vec2 top, Vec2 bottom, double w) {
    Color g = Hsl(0.3, 0.5, 0.3);
    s.p.Capsule(top, bottom, w, Solid(g));
    Vec2 mid{(top.x + bottom.x) / 2, (top.y + bottom.y) / 2};
    s.p.Ellipse({mid.x + w * 5, mid.y}, w * 6, w * 2.2, 0.5, Solid(Lighter(g, 0.12f)));
}

// groundTop is the ground line as a fraction of s.H. The ground fill has to follow sky and clouds,
// whose lower parts it covers, and callers add their plants after this.
void Garden(Scene& s, double groundTop) {
    Sky(s, Hsl(s.hue + 0.5, 0.45, 0.75), Hsl(s.hue + 0.3, 0.5, 0.88), 0.25f);
    for (int i = 0; i < 3; ++i)
        Cloud(s, {s.R(0, 1) * s.W, s.R(0.8, 0.95) * s.H}, s.R(0.25, 0.4) * s.W, {1, 1, 1, 0.9f});
    FillBelow(
        s, Ridge(s, s.H * groundTop, s.H * 0.04, 2),
        s.Tex(Linear({0, s.H * groundTop}, Hsl(0.27, 0.5, 0.5), {0, 0}, Hsl(0.3, 0.6, 0.22)), 0.35f, 0.05));
}

void Sunflower(Scene& s, Vec2 c, double r) {
    Stem(s, c, {c.x, -0.1 * s.H}, r * 0.08);
    for (int i = 0; i < 16; ++i) {
        double a = 2 * M_PI * i / 16 + s.R(-0.05, 0.05);
        // A petal is centred 0.7r out with a half length of 0.38r, so it covers 0.32r to 1.08r
        // along its ray. The disc of 0.42r drawn afterwards hides the inner ends; one smaller than
        // 0.32r would leave a gap.
        s.p.Ellipse({c.x + std::cos(a) * r * 0.7, c.y + std::sin(a) * r * 0.7}, r * 0.38, r * 0.13, a,
                    Linear(c, Hsl(0.13, 0.95, 0.62), {c.x + std::cos(a) * r, c.y + std::sin(a) * r},
                           Hsl(0.1, 0.9, 0.5)));
    }
    s.p.Circle(c, r * 0.42,
               s.Tex(Radial(c, r * 0.42, Hsl(0.07, 0.6, 0.3), Hsl(0.06, 0.5, 0.15)), 0.5f, 0.006));
}

void Tulip(Scene& s, Vec2 c, double r, Color col) {
    Stem(s, c, {c.x, c.y - r * 4}, r * 0.1);
    s.p.Ellipse(c, r * 0.45, r * 0.6, 0,
                Linear({c.x, c.y + r * 0.6}, Lighter(col, 0.25f), {c.x, c.y - r * 0.6}, Darker(col, 0.2f)));
    // Three teeth, 0.3r wide and 0.3r apart, stand side by side from -0.45r to 0.45r, exactly the
    // width of the cup. Their tips at 0.75r rise above the cup's top at 0.6r.
    for (int k = -1; k <= 1; ++k)
        s.p.Fill({{c.x + k * r * 0.3 - r * 0.15, c.y + r * 0.2},
                  {c.x + k * r * 0.3 + r * 0.15, c.y + r * 0.2},
                  {c.x + k * r * 0.3, c.y + r * 0.75}},
                 Solid(Lighter(col, 0.1f * (k + 1))));
}

// Shells of overlapping circles are drawn from the largest inwards, since the big ones would
// otherwise bury the small. Shell k has 5 + k circles reaching 0.9rr: for r = 100 the outer shell
// has 10 circles out to 90, the innermost 6 out to 18.
void Rose(Scene& s, Vec2 c, double r, Color col) {
    for (int k = 5; k >= 1; --k) {
        double rr = r * k / 5;
        for (int i = 0; i < 5 + k; ++i) {
            double a = i * 2 * M_PI / (5 + k) + k * 0.7;
            s.p.Circle({c.x + std::cos(a) * rr * 0.35, c.y + std::sin(a) * rr * 0.35}, rr * 0.55,
                       Linear({c.x, c.y + rr}, Lighter(col, 0.08f * (6 - k)), {c.x, c.y - rr},
                              Darker(col, 0.06f * k)));
        }
    }
}

void LilyPad(Scene& s, Vec2 c, double r) {
    double notch = s.R(0, 2 * M_PI);
    s.p.FillDistance(
        {c.x - r, c.y - r * 0.6}, {c.x + r, c.y + r * 0.6},
        [&](Vec2 q) {
            double dx = q.x - c.x, dy = (q.y - c.y) / 0.6;
            double a = std::atan2(dy, dx) - notch;
            // Brings the angle from the notch back to -pi..pi. With notch = 6 and a point at
            // direction -0.28 the difference is -6.28, which is really about 0.003 and so inside
            // the notch.
            a = std::remainder(a, 2 * M_PI);
            // Negative means inside. The second term turns positive where |a| is below 0.125, and
            // max then puts those points outside, cutting a wedge 0.25 radians wide.
            return std::max(std::hypot(dx, dy) - r, 0.25 - std::abs(a) * 2);
        },
        Linear({c.x - r, c.y}, Hsl(0.3, 0.55, 0.45), {c.x + r, c.y}, Hsl(0.33, 0.6, 0.25)));
}

void SunflowerField(Scene& s) {
    Garden(s, 0.5);
    // Rows run from far to near with 3, 4, 5 and 6 heads. The radius grows from 0.05 to 0.185 of
    // s.W while the row's height falls from 0.52 to 0.13 of s.H, so near heads cover far ones.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 3 + row; ++i) {
            double r = (0.05 + 0.045 * row) * s.W;
            Sunflower(s,
                      {(i + s.R(0.2, 0.8)) / (3 + row) * s.W, s.H * (0.52 - 0.13 * row) + s.R(0, 0.05) * s.H},
                      r);
        }
}

void TulipRows(Scene& s) {
    Garden(s, 0.55);
    for (int row = 0; row < 7; ++row) {
        Color col = Hsl(s.hue + row * 0.13, 0.8, 0.55);
        double y = s.H * (0.52 - 0.075 * row), r = (0.012 + 0.008 * row) * s.W;
        for (double x = s.R(0, 0.05) * s.W; x < s.W; x += r * 2.4)
            Tulip(s, {x, y + s.R(0, r)}, r, col);
    }
    RoundTree(s, {s.R(0.1, 0.9) * s.W, 0.56 * s.H}, 0.16 * s.W, Hsl(0.28, 0.5, 0.32));
}

// A leaf with its midrib, len long, pointing along angle a.
void Leaf(Scene& s, Vec2 c, double len, double a, Color col) {
    // d is 0.45 of len while the blade reaches 0.5, so the midrib stops just short of both tips.
    // The blade's shading runs between the same two points.
    Vec2 d{std::cos(a) * len * 0.45, std::sin(a) * len * 0.45};
    s.p.Ellipse(c, len * 0.5, len * 0.2, a, Linear(c - d, Lighter(col, 0.2f), c + d, Darker(col, 0.25f)));
    s.p.Capsule(c - d, c + d, len * 0.02, Solid(Lighter(col, 0.35f)));
}

void RoseBush(Scene& s) {
    s.p.FillAll(
        s.Tex(Radial({s.W / 2, s.H / 2}, s.H * 0.7, Hsl(0.33, 0.45, 0.3), Hsl(0.35, 0.5, 0.1)), 0.5f, 0.12));
    for (int i = 0; i < 110; ++i) // leaves in layers, the far ones darker
        Leaf(s, {s.R(-0.05, 1.05) * s.W, s.R(-0.02, 1.02) * s.H}, s.R(0.08, 0.17) * s.W, s.R(0, M_PI),
             Hsl(0.27 + s.R(-0.06, 0.06), 0.5, 0.15 + 0.3 * i / 110.0));
    for (int i = 0; i < 14; ++i) { // buds
        Vec2 c{s.R(0, 1) * s.W, s.R(0, 1) * s.H};
        s.p.Ellipse(c, 0.018 * s.W, 0.028 * s.W, s.R(-0.5, 0.5), Solid(Hsl(0.97, 0.7, 0.45)));
    }
    for (int i = 0; i < 5; ++i)
        Rose(s, {s.R(0.15, 0.85) * s.W, (i + 0.5) / 5 * s.H}, s.R(0.14, 0.22) * s.W,
             Hsl(0.97 + s.R(-0.05, 0.08), 0.75, 0.5));
    for (int i = 0; i < 40; ++i) // dew
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.004, 0.01) * s.W, Solid({1, 1, 1, 0.6f}));
}

void Bouquet(Scene& s) {
    s.p.FillAll(s.Tex(Linear({0, s.H}, Hsl(s.hue, 0.3, 0.8), {0, 0}, Hsl(s.hue + 0.1, 0.3, 0.6)), 0.2f, 0.1));
    for (double x = 0; x < s.W; x += 0.1 * s.W)
        s.p.Rect(x, 0.3 * s.H, x + 0.04 * s.W, s.H, Solid(WithAlpha(Hsl(s.hue + 0.5, 0.3, 0.6), 0.35f)));
    s.p.Rect(
        -0.1 * s.W, -0.1 * s.H, 1.1 * s.W, 0.3 * s.H,
        s.Tex(Linear({0, 0.3 * s.H}, Hsl(0.07, 0.5, 0.45), {0, 0}, Hsl(0.06, 0.5, 0.25)), 0.4f, 0.05, 6));
    Vec2 v{s.R(0.4, 0.6) * s.W, 0.28 * s.H};
    for (int i = 0; i < 9; ++i) {
        Vec2 f{v.x + s.R(-0.35, 0.35) * s.W, s.R(0.55, 0.9) * s.H};
        // The stems meet 0.15 of s.H above v, inside the vase, whose rim is 0.25 above it. The
        // vase is filled after this loop and so hides where they end.
        Stem(s, f, {v.x, v.y + 0.15 * s.H}, 0.006 * s.W);
        if (i % 3 == 0)
            Rose(s, f, s.R(0.06, 0.09) * s.W, Petal(s));
        else
            Flower(s, f, s.R(0.07, 0.11) * s.W, Petal(s), s.rng.Int(5, 9));
    }
    s.p.Fill({{v.x - 0.12 * s.W, v.y},
              {v.x + 0.12 * s.W, v.y},
              {v.x + 0.08 * s.W, v.y + 0.25 * s.H},
              {v.x - 0.08 * s.W, v.y + 0.25 * s.H}},
             s.Tex(Linear({v.x - 0.12 * s.W, 0}, Hsl(s.hue + 0.5, 0.6, 0.6), {v.x + 0.12 * s.W, 0},
                          Hsl(s.hue + 0.5, 0.6, 0.3)),
                   0.15f, 0.02));
}

void Blossom(Scene& s) {
    Garden(s, 0.2);
    Color bark{0.3f, 0.2f, 0.16f, 1};
    Vec2 base{s.R(0.35, 0.65) * s.W, 0.12 * s.H};
    s.p.Capsule(base, {base.x, 0.45 * s.H}, 0.04 * s.W, Solid(bark));
    for (int i = 0; i < 6; ++i) {
        Vec2 tip{s.R(0, 1) * s.W, s.R(0.55, 0.95) * s.H};
        // Branches start at 0.42 of s.H, a little under the trunk's top at 0.45, so the joint
        // leaves no gap. The blossoms that follow cover the tip.
        s.p.Capsule({base.x, 0.42 * s.H}, tip, 0.015 * s.W, Solid(bark));
        for (int k = 0; k < 6; ++k)
            s.p.Circle({tip.x + s.R(-0.1, 0.1) * s.W, tip.y + s.R(-0.08, 0.08) * s.W}, s.R(0.05, 0.1) * s.W,
                       s.Tex(Solid(Hsl(0.93 + s.R(-0.03, 0.03), 0.6, s.R(0.75, 0.88))), 0.25f, 0.02));
    }
    for (int i = 0; i < 60; ++i)
        s.p.Ellipse({s.R(0, 1) * s.W, s.R(0, 0.5) * s.H}, 0.01 * s.W, 0.006 * s.W, s.R(0, 3),
                    Solid(Hsl(0.93, 0.6, 0.85)));
}

void Pond(Scene& s) {
    s.p.FillAll(s.Tex(Linear({0, s.H}, Hsl(0.5, 0.4, 0.35), {0, 0}, Hsl(0.55, 0.5, 0.2)), 0.45f, 0.1, 2));
    for (int i = 0; i < 26; ++i) // ripples
        s.p.Ring({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.02, 0.07) * s.W, 0.003 * s.W,
                 Solid({0.85f, 0.95f, 1, 0.35f}));
    for (int i = 0; i < 16; ++i) // reflections of the sky
        s.p.Ellipse({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.06, 0.14) * s.W, s.R(0.01, 0.025) * s.W, 0,
                    Solid({0.8f, 0.9f, 1, 0.18f}));
    for (int i = 0; i < 20; ++i) {
        Vec2 c{s.R(0, 1) * s.W, (i + 0.5) / 20 * s.H};
        double r = s.R(0.08, 0.15) * s.W;
        LilyPad(s, c, r);
        for (int k = 0; k < 5; ++k) { // veins
            double a = s.R(0, 2 * M_PI);
            // The factor 0.48 is 0.8 times the 0.6 flattening in LilyPad, so the vein stops at the
            // same share of the pad in each direction.
            s.p.Capsule(c, {c.x + std::cos(a) * r * 0.8, c.y + std::sin(a) * r * 0.48}, 0.002 * s.W,
                        Solid({0.75f, 0.9f, 0.5f, 0.6f}));
        }
    }
    for (int i = 0; i < 4; ++i)
        Fish(s, {s.R(0.1, 0.9) * s.W, s.R(0.1, 0.9) * s.H}, 0.16 * s.W, Hsl(s.R(0.02, 0.1), 0.9, 0.55),
             s.rng.Chance(0.5));
    for (int i = 0; i < 7; ++i)
        Flower(s, {s.R(0.1, 0.9) * s.W, s.R(0.1, 0.9) * s.H}, s.R(0.05, 0.08) * s.W, Hsl(0.92, 0.6, 0.8), 8);
}

void Daisies(Scene& s) {
    Garden(s, 0.75);
    for (int i = 0; i < 26; ++i) {
        Vec2 c{s.R(0, 1) * s.W, s.R(0.02, 0.72) * s.H};
        // Lower flowers are nearer and bigger: before the last factor the radius is about 0.108 of
        // s.W at 0.02 of s.H and 0.052 at 0.72.
        double r = (0.03 + 0.08 * (1 - c.y / s.H)) * s.W * s.R(0.8, 1.2);
        Stem(s, c, {c.x, c.y - r * 3}, r * 0.06);
        Flower(s, c, r, Hsl(s.rng.Chance(0.8) ? 0.15 : s.hue, 0.3, 0.95), 14);
    }
}

void Cacti(Scene& s) {
    // The view through the window: sky, far hills and roofs; the wall around it is drawn over it.
    Sky(s, Hsl(0.58, 0.55, 0.55), Hsl(0.1, 0.6, 0.8), 0.35f);
    FillBelow(s, Ridge(s, 0.62 * s.H, 0.04 * s.H, 3), s.Tex(Solid(Hsl(0.3, 0.35, 0.45)), 0.4f, 0.04));
    for (int i = 0; i < 9; ++i)
        House(s, {s.R(0.1, 0.9) * s.W, s.R(0.5, 0.56) * s.H}, s.R(0.06, 0.1) * s.W, s.R(0.04, 0.06) * s.W,
              Hsl(s.R(0, 1), 0.35, 0.7), Hsl(0.03, 0.6, 0.4), false);
    Color wall = Hsl(s.hue, 0.35, 0.6);
    Paint paper = s.Tex(Solid(wall), 0.2f, 0.05);
    s.p.Rect(-0.1 * s.W, 0.95 * s.H, 1.1 * s.W, 1.1 * s.H, paper);
    s.p.Rect(-0.1 * s.W, 0.25 * s.H, 0.1 * s.W, 1.1 * s.H, paper);
    s.p.Rect(0.9 * s.W, 0.25 * s.H, 1.1 * s.W, 1.1 * s.H, paper);
    s.p.Rect(-0.1 * s.W, 0.25 * s.H, 1.1 * s.W, 0.45 * s.H, paper);
    for (int i = 0; i < 60; ++i) { // wallpaper flowers on the wall
        Vec2 c{s.R(-0.05, 1.05) * s.W, s.R(0.25, 1.05) * s.H};
        if (c.x > 0.08 * s.W && c.x < 0.92 * s.W && c.y > 0.47 * s.H && c.y < 0.93 * s.H) continue;
        Flower(s, c, 0.018 * s.W, Hsl(s.hue + 0.5, 0.5, 0.75), 5);
    }
    Color frame = Hsl(0.1, 0.2, 0.92);
    // The frame lies over the cut edges of the wall: this bar covers 0.43 to 0.46 of s.H and the
    // opening starts at 0.45. Move strips and bars together.
    s.p.Rect(0.08 * s.W, 0.43 * s.H, 0.92 * s.W, 0.46 * s.H, Solid(frame));
    s.p.Rect(0.08 * s.W, 0.93 * s.H, 0.92 * s.W, 0.96 * s.H, Solid(frame));
    for (double x : {0.08, 0.485, 0.885})
        s.p.Rect(x * s.W, 0.43 * s.H, (x + 0.03) * s.W, 0.96 * s.H, Solid(frame));
    s.p.Rect(0.08 * s.W, 0.69 * s.H, 0.92 * s.W, 0.705 * s.H, Solid(frame));
    s.p.Rect(-0.1 * s.W, 0.2 * s.H, 1.1 * s.W, 0.25 * s.H, Solid(Hsl(0.08, 0.3, 0.8)));
    s.p.Rect(-0.1 * s.W, -0.1 * s.H, 1.1 * s.W, 0.2 * s.H, s.Tex(Solid(Hsl(0.08, 0.4, 0.5)), 0.35f, 0.04, 5));
    for (double y = 0.02; y < 0.2; y += 0.045) // floor boards
        s.p.Rect(-0.1 * s.W, y * s.H, 1.1 * s.W, y * s.H + 0.004 * s.H, Solid(Hsl(0.07, 0.4, 0.3)));
    for (int i = 0; i < 4; ++i) {
        double x = (i + 0.5) / 4 * s.W, h = s.R(0.2, 0.4) * s.H;
        Color pot = Hsl(s.R(0, 1), 0.5, 0.5), g = Hsl(0.3 + s.R(-0.05, 0.05), 0.45, 0.35);
        // With a half height of 0.45h the body's top is 0.85h above the common base, exactly where
        // the flower is set below. Its bottom is 0.05h under that base, and the pot is drawn later
        // to cover it.
        Vec2 body{x, 0.25 * s.H + 0.12 * s.W + h * 0.4};
        s.p.Ellipse(body, 0.06 * s.W, h * 0.45, 0, s.Tex(Solid(g), 0.3f, 0.01, 0.3));
        for (int k = 0; k < 24; ++k) // spines
            s.p.Circle({body.x + s.R(-0.05, 0.05) * s.W, body.y + s.R(-0.4, 0.4) * h}, 0.003 * s.W,
                       Solid({1, 1, 0.85f, 0.9f}));
        Flower(s, {x, 0.25 * s.H + 0.12 * s.W + h * 0.85}, 0.05 * s.W, Petal(s), 7);
        s.p.Fill({{x - 0.1 * s.W, 0.37 * s.H},
                  {x + 0.1 * s.W, 0.37 * s.H},
                  {x + 0.07 * s.W, 0.23 * s.H},
                  {x - 0.07 * s.W, 0.23 * s.H}},
                 Linear({x - 0.1 * s.W, 0}, Lighter(pot, 0.2f), {x + 0.1 * s.W, 0}, Darker(pot, 0.3f)));
        s.p.Rect(x - 0.1 * s.W, 0.33 * s.H, x + 0.1 * s.W, 0.345 * s.H, Solid(Lighter(pot, 0.4f)));
    }
}

void Lotus(Scene& s) {
    s.p.FillAll(
        s.Tex(Radial({s.W / 2, s.H * 0.6}, s.H, Hsl(0.55, 0.5, 0.4), Hsl(0.6, 0.6, 0.12)), 0.4f, 0.08, 3));
    for (int i = 0; i < 8; ++i)
        LilyPad(s, {s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.12, 0.2) * s.W);
    Vec2 c{s.R(0.35, 0.65) * s.W, s.R(0.4, 0.6) * s.H};
    for (int ring = 3; ring >= 1; --ring)
        for (int i = 0; i < 7; ++i) {
            // Seven petals fan out from 18 to 162 degrees in steps of 24. The second half axis is
            // the long one, so a - pi/2 points it along a. Rings go from large to small, which
            // puts the short petals in front.
            double a = M_PI * (0.1 + 0.8 * i / 6.0), r = ring * 0.11 * s.W;
            s.p.Ellipse({c.x + std::cos(a) * r * 0.6, c.y + std::sin(a) * r * 0.6}, r * 0.2, r * 0.55,
                        a - M_PI / 2,
                        Linear(c, Hsl(0.95, 0.6, 0.92), {c.x + std::cos(a) * r, c.y + std::sin(a) * r},
                               Hsl(0.93, 0.7, 0.6 + 0.05 * ring)));
        }
    for (int i = 0; i < 30; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.003, 0.008) * s.W, Solid({1, 1, 0.8f, 0.7f}));
}

void ShopWindow(Scene& s) {
    s.p.FillAll(s.Tex(Solid(Hsl(s.hue, 0.4, 0.35)), 0.3f, 0.1));
    for (int shelf = 0; shelf < 4; ++shelf) {
        double y = s.H * (0.05 + 0.24 * shelf);
        s.p.Rect(0, y, s.W, y + 0.02 * s.H, Solid(Hsl(0.08, 0.4, 0.6)));
        for (int i = 0; i < 4; ++i) {
            // Odd shelves are shifted by a quarter slot so that pots do not form columns. Dividing
            // by 4.2 keeps the last shifted pot inside: its centre is 3.75 / 4.2, about 0.89 of
            // s.W.
            double x = (i + 0.5 + (shelf % 2) * 0.25) / 4.2 * s.W;
            Color pot = Hsl(s.R(0, 1), 0.5, 0.55);
            s.p.Fill({{x - 0.07 * s.W, y + 0.08 * s.H},
                      {x + 0.07 * s.W, y + 0.08 * s.H},
                      {x + 0.05 * s.W, y + 0.02 * s.H},
                      {x - 0.05 * s.W, y + 0.02 * s.H}},
                     Solid(pot));
            for (int k = 0; k < 3; ++k)
                Flower(s, {x + s.R(-0.06, 0.06) * s.W, y + s.R(0.12, 0.19) * s.H}, s.R(0.03, 0.05) * s.W,
                       Petal(s), 6);
        }
    }
    for (double x : {0.0, 0.5, 1.0})
        s.p.Rect(x * s.W - 0.015 * s.W, 0, x * s.W + 0.015 * s.W, s.H, Solid(Hsl(0.6, 0.2, 0.9)));
}

void Baskets(Scene& s) {
    s.p.FillAll(Solid(Hsl(0.05, 0.25, 0.5)));
    // The background shows through the gaps as mortar. Odd rows start half a brick to the left, at
    // -0.06 of s.W, which staggers the joints and still covers the left edge.
    for (int row = 0; row * 0.04 * s.H < s.H; ++row) // bricks
        for (double x = (row % 2) * -0.06 * s.W; x < s.W; x += 0.12 * s.W)
            s.p.Rect(x + 0.004 * s.W, row * 0.04 * s.H + 0.003 * s.H, x + 0.116 * s.W,
                     (row + 1) * 0.04 * s.H - 0.003 * s.H,
                     s.Tex(Solid(Hsl(0.03 + s.R(0, 0.04), 0.5, s.R(0.35, 0.5))), 0.2f, 0.02));
    Vec2 w{s.R(0.3, 0.7) * s.W, 0.5 * s.H};
    s.p.Rect(w.x - 0.15 * s.W, w.y - 0.12 * s.H, w.x + 0.15 * s.W, w.y + 0.12 * s.H,
             Linear({0, w.y + 0.12 * s.H}, Hsl(0.55, 0.5, 0.7), {0, w.y - 0.12 * s.H}, Hsl(0.6, 0.4, 0.35)));
    for (int i = 0; i < 4; ++i) {
        Vec2 b{(i % 2 ? 0.78 : 0.22) * s.W, (i < 2 ? 0.78 : 0.3) * s.H};
        s.p.Capsule({b.x, b.y + 0.1 * s.H}, {b.x, s.H}, 0.003 * s.W, Solid({0.2f, 0.2f, 0.2f, 1}));
        for (int k = 0; k < 14; ++k)
            Flower(s, {b.x + s.R(-0.15, 0.15) * s.W, b.y + s.R(-0.12, 0.06) * s.H}, s.R(0.025, 0.045) * s.W,
                   Petal(s), 5);
        s.p.Ellipse(b, 0.14 * s.W, 0.05 * s.H, 0, s.Tex(Solid(Hsl(0.09, 0.5, 0.4)), 0.4f, 0.008));
    }
}

void Wildflowers(Scene& s) {
    Garden(s, 0.6);
    FillBelow(s, Ridge(s, s.H * 0.4, s.H * 0.05, 2),
              s.Tex(Linear({0, s.H * 0.45}, Hsl(0.22, 0.5, 0.5), {0, 0}, Hsl(0.3, 0.5, 0.25)), 0.35f, 0.05));
    for (int i = 0; i < 70; ++i) {
        Vec2 c{s.R(0, 1) * s.W, s.R(0, 0.58) * s.H};
        // The size shrinks from 0.052 of s.W at the bottom to about 0.013 at 0.58 of s.H. Above
        // 0.78 it would turn negative, so keep the y range below that.
        Flower(s, c, (0.012 + 0.04 * (1 - c.y / (0.6 * s.H))) * s.W, Hsl(s.R(0, 1), 0.75, 0.62),
               s.rng.Int(5, 7));
    }
    for (int i = 0; i < 5; ++i) { // bees
        Vec2 c{s.R(0.1, 0.9) * s.W, s.R(0.3, 0.8) * s.H};
        s.p.Ellipse(c, 0.025 * s.W, 0.016 * s.W, 0, Solid(Hsl(0.13, 0.9, 0.55)));
        s.p.Rect(c.x - 0.004 * s.W, c.y - 0.016 * s.W, c.x + 0.004 * s.W, c.y + 0.016 * s.W,
                 Solid({0.1f, 0.1f, 0.1f, 1}));
        s.p.Ellipse({c.x, c.y + 0.02 * s.W}, 0.012 * s.W, 0.008 * s.W, 0, Solid({1, 1, 1, 0.7f}));
    }
}

} // namespace

void PaintFlowers(Scene& s, int composition) {
    // The twelve compositions in the order the catalog numbers them.
    constexpr void (*kScenes[])(Scene&) = {SunflowerField, TulipRows,  RoseBush, Bouquet,
                                           Blossom,        Pond,       Daisies,  Cacti,
                                           Lotus,          ShopWindow, Baskets,  Wildflowers};
    // The unsigned modulo keeps the index inside the table for any int: 12 gives entry 0 again,
    // while -1 lands on entry 3 and not on the last. Inserting a scene in the middle renumbers the
    // ones after it.
    kScenes[static_cast<size_t>(composition) % std::size(kScenes)](s);
}

} // namespace Quiltra::Gen
