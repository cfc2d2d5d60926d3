/*
 * Paints landscape pictures in layers, from the sky down to the foreground, into the Scene it is
 * given. PaintLandscape picks a composition function from a table. Many of these take a Land
 * palette from Daylight and pass it to SkyOf, Hills, Mountains and Lake, so that haze, rock and
 * water agree with the sky; a few set fixed colours instead. Distances are fractions of s.W and
 * s.H with y growing upwards, and later shapes cover earlier ones, so the far layers must come
 * first and whatever stands on a hill must follow it.
 */
#include "ThemeScenes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Quiltra::Gen {

namespace {

// Palette of one landscape: sky, light, and the green (or autumn, or snow) of the land.
struct Land {
    Color skyTop, skyLow, light, green;
    // Selects the sky in SkyOf, and some scenes test it before adding a moon, so it has to be
    // settled before the sky is painted.
    bool night;
};

Land Daylight(Scene& s, bool allowNight) {
    bool autumn = s.mood == Mood::Autumn;
    // Both flags may be true; night then wins in the choices below. Without allowNight the second
    // Chance call is skipped, and s.rng is used once less.
    bool dusk = s.rng.Chance(0.3), night = allowNight && s.rng.Chance(0.15);
    Land l;
    l.night = night;
    l.skyTop = night ? Hsl(0.65, 0.5, 0.12) : Hsl(dusk ? 0.7 : 0.58, 0.6, dusk ? 0.4 : 0.55);
    l.skyLow = night ? Hsl(0.7, 0.4, 0.3)
                     : Hsl(dusk ? 0.05 + s.R(0, 0.06) : 0.55, dusk ? 0.85 : 0.5, dusk ? 0.65 : 0.82);
    l.light = night ? Color{0.95f, 0.95f, 0.85f, 1} : Hsl(dusk ? 0.07 : 0.13, 0.95, dusk ? 0.6 : 0.7);
    // Autumn moves the land's hue from green to orange. BirchForest later tells the two apart by
    // comparing red with green in this colour.
    double g = autumn ? s.R(0.05, 0.1) : s.R(0.22, 0.32);
    l.green = Hsl(g, autumn ? 0.7 : 0.5, night ? 0.18 : 0.38);
    return l;
}

Paint Ground(Scene& s, double top, double bottom, Color c) {
    return s.Tex(Linear({0, top}, Lighter(c, 0.12f), {0, bottom}, Darker(c, 0.25f)), 0.35f, 0.07);
}

void SkyOf(Scene& s, const Land& l) {
    if (l.night)
        NightSky(s, l.skyTop, l.skyLow, 70);
    else
        Sky(s, l.skyTop, l.skyLow, 0.2f);
}

void Clouds(Scene& s, int n, double y0, double y1) {
    for (int i = 0; i < n; ++i)
        Cloud(s, {s.R(0, 1) * s.W, s.R(y0, y1) * s.H}, s.R(0.2, 0.4) * s.W,
              {1, 1, 1, s.R(0.75f, 0.95f) > 0 ? 0.9f : 0.9f});
}

// Layers of hills from far (pale) to near (the land's colour), the nearest returned.
Hill Hills(Scene& s, const Land& l, double from, double to, int layers, Color nearColour) {
    Hill last;
    for (int k = 0; k < layers; ++k) {
        // t runs from 0 at the farthest layer to 1 at the nearest and drives both height and
        // colour: from 0.6 to 0.35 in three layers gives 0.6, 0.475 and 0.35. A single layer takes
        // t = 1, which avoids dividing by zero and gives it the near colour.
        double t = layers > 1 ? double(k) / (layers - 1) : 1;
        Color c = Mix(Mix(l.skyLow, Hsl(s.hue + 0.55, 0.3, 0.6), 0.4f), nearColour, float(t));
        double y = from + (to - from) * t;
        last = Ridge(s, s.H * y, s.H * 0.07, 3);
        FillBelow(s, last, Ground(s, s.H * (y + 0.06), s.H * (y - 0.25), c));
    }
    return last;
}

void Mountains(Scene& s, const Land& l, double base, double height, bool snow) {
    Hill m = Peaks(s, s.H * base, s.H * height, 6);
    Color rock = Mix(Hsl(0.62, 0.15, 0.5), l.skyLow, 0.3f);
    FillBelow(
        s, m,
        s.Tex(Linear({0, s.H * (base + height)}, Lighter(rock, 0.2f), {0, s.H * base}, Darker(rock, 0.3f)),
              0.35f, 0.05, 0.5));
    if (snow) {
        double line = s.H * (base + height * 0.6);
        s.p.FillDistance(
            {-0.2 * s.W, line}, {1.2 * s.W, s.H * (base + height + 0.02)},
            [&](Vec2 q) {
                // Negative means inside: the point has to be below the mountain's outline and
                // above a wavy snow line. Using the same m as the rock fill makes the snow follow
                // the peaks already painted.
                return std::max(q.y - m.Height(q.x), line + 0.02 * s.H * std::sin(q.x * 30 / s.W) - q.y);
            },
            s.Tex(Solid({0.95f, 0.96f, 1, 1}), 0.12f, 0.03));
    }
}

void Lake(Scene& s, const Land& l, double level) {
    Water(s, s.H * level, Lighter(l.skyLow, 0.1f), Darker(l.skyTop, 0.2f));
}

void Barn(Scene& s, Vec2 base, double w) {
    House(s, base, w, w * 0.6, Hsl(0.0, 0.65, 0.4), Hsl(0.0, 0.1, 0.3), false);
    s.p.Rect(base.x + w * 0.6, base.y, base.x + w * 0.85, base.y + w * 1.1, Solid(Hsl(0.1, 0.1, 0.75)));
    // The radius is half the silo's width of 0.25w and the centre lies in the middle of its top,
    // so the upper half forms a dome flush with the walls.
    s.p.Circle({base.x + w * 0.725, base.y + w * 1.1}, w * 0.125, Solid(Hsl(0.6, 0.1, 0.55)));
}

void Windmill(Scene& s, Vec2 base, double h, double turn) {
    s.p.Fill({{base.x - h * 0.16, base.y},
              {base.x + h * 0.16, base.y},
              {base.x + h * 0.09, base.y + h * 0.8},
              {base.x - h * 0.09, base.y + h * 0.8}},
             s.Tex(Linear({base.x - h * 0.16, 0}, Hsl(0.08, 0.3, 0.75), {base.x + h * 0.16, 0},
                          Hsl(0.08, 0.3, 0.5)),
                   0.1f, 0.03));
    s.p.Fill({{base.x - h * 0.12, base.y + h * 0.8},
              {base.x + h * 0.12, base.y + h * 0.8},
              {base.x, base.y + h * 0.98}},
             Solid(Hsl(0.0, 0.5, 0.35)));
    // With the hub at 0.82h and sails 0.55h long, the lowest tip stays at least 0.27h above the
    // foot.
    Vec2 hub{base.x, base.y + h * 0.82};
    for (int i = 0; i < 4; ++i) {
        double a = turn + i * M_PI / 2;
        Vec2 tip{hub.x + std::cos(a) * h * 0.55, hub.y + std::sin(a) * h * 0.55};
        s.p.Capsule(hub, tip, h * 0.015, Solid({0.3f, 0.22f, 0.15f, 1}));
        // A vector at right angles to the spar, 0.07h long. It turns the same way for the four
        // sails, so the cloth lies on one side like a pinwheel: at a = 0 it points straight up.
        Vec2 side{-std::sin(a) * h * 0.07, std::cos(a) * h * 0.07};
        s.p.Fill({{hub.x + std::cos(a) * h * 0.15, hub.y + std::sin(a) * h * 0.15},
                  tip,
                  tip + side,
                  {hub.x + std::cos(a) * h * 0.15 + side.x, hub.y + std::sin(a) * h * 0.15 + side.y}},
                 Solid({0.92f, 0.9f, 0.85f, 0.95f}));
    }
    s.p.Circle(hub, h * 0.03, Solid({0.2f, 0.15f, 0.1f, 1}));
}

// Perspective rows of a crop converging towards (vx, horizon).
void Rows(Scene& s, double horizon, double vx, int rows, Color a, Color b) {
    for (int i = 0; i < rows; ++i) {
        // At the front the rows share 3.2 times s.W, from -1.1 to 2.1, and at the horizon 0.03 of
        // that. x1 of one row equals x0 of the next, so no gaps open. With 13 rows, one is about
        // 0.25 of s.W wide in front and 0.007 at the back.
        double x0 = (i - rows / 2.0) / rows * 3.2 * s.W + s.W / 2,
               x1 = (i + 1 - rows / 2.0) / rows * 3.2 * s.W + s.W / 2;
        Polygon row = {{x0, -0.05 * s.H},
                       {x1, -0.05 * s.H},
                       {vx + (x1 - s.W / 2) * 0.03, horizon},
                       {vx + (x0 - s.W / 2) * 0.03, horizon}};
        s.p.Fill(row, s.Tex(Linear({0, horizon}, Mix(i % 2 ? a : b, Color{0.7f, 0.7f, 0.8f, 1}, 0.4f), {0, 0},
                                   i % 2 ? a : b),
                            0.35f, 0.03));
    }
}

void Lavender(Scene& s) {
    Land l = Daylight(s, false);
    // Replaced before its first use, because both the sky and the haze that Hills mixes in read
    // skyLow and have to match at the horizon.
    l.skyLow = Hsl(0.07, 0.9, 0.72);
    Sky(s, Hsl(0.62, 0.5, 0.55), l.skyLow, 0.25f);
    Sun(s, {s.R(0.3, 0.7) * s.W, s.H * 0.62}, 0.09 * s.W, l.light);
    Clouds(s, 3, 0.75, 0.95);
    double horizon = s.H * 0.55;
    Hills(s, l, 0.55, 0.55, 1, Hsl(0.25, 0.4, 0.45));
    Rows(s, horizon, s.R(0.3, 0.7) * s.W, 13, Hsl(0.76, 0.5, 0.45), Hsl(0.3, 0.35, 0.35));
    RoundTree(s, {s.R(0.15, 0.85) * s.W, horizon - 0.01 * s.H}, 0.2 * s.W, Hsl(0.27, 0.5, 0.3));
    House(s, {s.R(0.2, 0.8) * s.W, horizon - 0.005 * s.H}, 0.1 * s.W, 0.06 * s.W, Hsl(0.1, 0.4, 0.8),
          Hsl(0.03, 0.6, 0.45), false);
}

void MountainLake(Scene& s) {
    Land l = Daylight(s, true);
    SkyOf(s, l);
    if (!l.night)
        Clouds(s, 3, 0.78, 0.95);
    else
        Moon(s, {s.R(0.2, 0.8) * s.W, 0.85 * s.H}, 0.05 * s.W);
    Mountains(s, l, 0.42, 0.42, true);
    Hills(s, l, 0.42, 0.4, 2, l.green);
    // The water covers the lower part of the hills, so its level of 0.38 must stay below their 0.4
    // for a shore to show. Pines, boat and stones follow, since the lake would otherwise cover
    // them.
    Lake(s, l, 0.38);
    for (int i = 0; i < 10; ++i) {
        double x = s.R(-0.05, 1.05) * s.W;
        // True near either side. Trees between 0.35 and 0.7 of s.W are dropped and not replaced,
        // which keeps the middle open for the boat.
        bool left = x < s.W * 0.35 || x > s.W * 0.7;
        if (left) Pine(s, {x, s.H * s.R(0.36, 0.4)}, s.R(0.12, 0.2) * s.W, Darker(l.green, 0.2f));
    }
    Boat(s, {s.R(0.3, 0.6) * s.W, s.H * 0.2}, 0.2 * s.W, Hsl(0.05, 0.6, 0.45), {0.95f, 0.95f, 0.92f, 1});
    for (int i = 0; i < 18; ++i) // stones on the shore
        s.p.Ellipse({s.R(0, 1) * s.W, s.R(0.01, 0.08) * s.H}, s.R(0.02, 0.05) * s.W, s.R(0.01, 0.025) * s.W,
                    0, s.Tex(Solid(Hsl(0.1, 0.1, s.R(0.3, 0.65))), 0.2f, 0.02));
}

void Farmland(Scene& s) {
    Land l = Daylight(s, false);
    SkyOf(s, l);
    Sun(s, {s.R(0.1, 0.9) * s.W, 0.85 * s.H}, 0.07 * s.W, l.light);
    Clouds(s, 4, 0.72, 0.95);
    for (int k = 0; k < 4; ++k) { // bands of fields, each cut into patches of its own crop
        // The bands lie at 0.68, 0.52, 0.36 and 0.2 of s.H. A patch is filled far below its own
        // band, and the next, nearer band covers the surplus.
        double y = 0.68 - 0.16 * k;
        Hill band = Ridge(s, s.H * y, s.H * 0.04, 2);
        double x = -0.1 * s.W;
        while (x < 1.1 * s.W) {
            double w = s.R(0.2, 0.45) * s.W;
            Color c = Hsl(s.R(0.08, 0.3), s.R(0.35, 0.65), s.R(0.35, 0.6));
            s.p.FillDistance(
                {x, -0.1 * s.H}, {x + w, s.H},
                [&, x, w](Vec2 q) {
                    // Inside means below the band's hill line and between x and x + w. Both values
                    // are copied into the lambda, so advancing x afterwards cannot shift the
                    // patch.
                    return std::max({q.y - band.Height(q.x), x - q.x, q.x - x - w});
                },
                s.Tex(Linear({0, s.H * y}, Lighter(c, 0.1f), {0, s.H * (y - 0.2)}, Darker(c, 0.2f)), 0.3f,
                      0.03, 3));
            x += w;
        }
    }
    Barn(s, {s.R(0.25, 0.6) * s.W, 0.42 * s.H}, 0.2 * s.W);
    for (int i = 0; i < 5; ++i)
        RoundTree(s, {s.R(0, 1) * s.W, s.R(0.5, 0.6) * s.H}, s.R(0.08, 0.14) * s.W, Darker(l.green, 0.1f));
    for (int i = 0; i < 8; ++i) // hay bales
        s.p.Circle({s.R(0, 1) * s.W, s.R(0.05, 0.3) * s.H}, s.R(0.025, 0.045) * s.W,
                   s.Tex(Solid(Hsl(0.12, 0.6, 0.6)), 0.3f, 0.01));
}

void Waterfall(Scene& s) {
    Land l = Daylight(s, false);
    SkyOf(s, l);
    Clouds(s, 2, 0.85, 0.98);
    double cx = s.R(0.4, 0.6) * s.W;
    Color rock = Hsl(0.07, 0.4, 0.36);     // warm enough that cool shade leaves it brown
    for (int side = 0; side < 2; ++side) { // the gorge's two cliffs
        // The cliffs begin 0.12 of s.W from cx, the same half width as the falling water drawn
        // later, and lean outwards to 0.22 at the foot. The sign chosen by side mirrors one cliff
        // into the other.
        double edge = cx + (side ? 0.12 : -0.12) * s.W, outer = side ? 1.2 * s.W : -0.2 * s.W;
        Polygon cliff = {{edge, s.H * 0.78},
                         {outer, s.H * 0.85},
                         {outer, -0.1 * s.H},
                         {edge + (side ? 0.1 : -0.1) * s.W, -0.1 * s.H}};
        // Fine vertical strata (a strong round grain read as blotches on the first level).
        s.p.Fill(cliff, s.Tex(Linear({edge, 0}, Lighter(rock, 0.15f), {outer, 0}, Darker(rock, 0.35f)), 0.22f,
                              0.05, 0.2));
        for (int i = 0; i < 4; ++i)
            Pine(s, {s.R(0, 0.3) * s.W + (side ? cx + 0.15 * s.W : cx - 0.5 * s.W), s.H * s.R(0.74, 0.8)},
                 s.R(0.1, 0.16) * s.W, l.green);
    }
    s.p.Rect(
        cx - 0.12 * s.W, 0.22 * s.H, cx + 0.12 * s.W, 0.8 * s.H,
        s.Tex(Linear({cx - 0.12 * s.W, 0}, {0.8f, 0.9f, 1, 1}, {cx + 0.12 * s.W, 0}, {0.6f, 0.75f, 0.9f, 1}),
              0.3f, 0.02, 0.08));
    for (int i = 0; i < 14; ++i) {
        double x = cx + s.R(-0.11, 0.11) * s.W;
        s.p.Capsule({x, 0.78 * s.H}, {x, s.R(0.25, 0.5) * s.H}, 0.004 * s.W, Solid({1, 1, 1, 0.6f}));
    }
    Water(s, 0.24 * s.H, {0.55f, 0.75f, 0.8f, 1}, Hsl(0.5, 0.5, 0.25));
    for (int i = 0; i < 10; ++i)
        Cloud(s, {cx + s.R(-0.2, 0.2) * s.W, 0.23 * s.H}, s.R(0.1, 0.2) * s.W, {1, 1, 1, 0.8f});
    for (int i = 0; i < 12; ++i)
        s.p.Ellipse({s.R(0, 1) * s.W, s.R(0.01, 0.12) * s.H}, s.R(0.03, 0.07) * s.W, s.R(0.015, 0.03) * s.W,
                    0, s.Tex(Solid(Hsl(0.1, 0.1, s.R(0.25, 0.5))), 0.25f, 0.02));
}

void Desert(Scene& s) {
    Sky(s, Hsl(0.6, 0.55, 0.5), Hsl(0.08, 0.9, 0.7), 0.2f);
    Sun(s, {s.R(0.2, 0.8) * s.W, s.R(0.55, 0.7) * s.H}, 0.12 * s.W, Hsl(0.08, 0.95, 0.6));
    for (int i = 0; i < 3; ++i) { // mesas
        double x = s.R(-0.1, 0.9) * s.W, w = s.R(0.2, 0.4) * s.W, h = s.R(0.1, 0.22) * s.H, y = 0.5 * s.H;
        s.p.Fill(
            {{x, y}, {x + w, y}, {x + w * 0.85, y + h}, {x + w * 0.15, y + h}},
            s.Tex(Linear({0, y + h}, Hsl(0.05, 0.6, 0.55), {0, y}, Hsl(0.03, 0.6, 0.35)), 0.3f, 0.03, 0.3));
    }
    for (int k = 0; k < 3; ++k) {
        // The ridge and both ends of its gradient move down by 0.16 of s.H per dune, so the
        // shading stays tied to the crest: 0.55 to 0.3 for the first, 0.39 to 0.14 for the second.
        Hill dune = Ridge(s, s.H * (0.5 - 0.16 * k), s.H * 0.05, 2);
        Color c = Hsl(0.08 + 0.01 * k, 0.65, 0.62 - 0.06 * k);
        FillBelow(s, dune,
                  s.Tex(Linear({0, s.H * (0.55 - 0.16 * k)}, Lighter(c, 0.1f), {0, s.H * (0.3 - 0.16 * k)},
                               Darker(c, 0.25f)),
                        0.3f, 0.05, 4));
    }
    for (int i = 0; i < 5; ++i) { // cacti
        Vec2 b{s.R(0.05, 0.95) * s.W, s.R(0.05, 0.35) * s.H};
        // Nearer cacti are taller: the last factor is 1.3 at 0.05 of s.H and 0.7 at 0.35. It falls
        // to zero at 0.7, so the plants must stay below that.
        double h = s.R(0.1, 0.2) * s.W * (1.4 - b.y / s.H * 2);
        Color g = Hsl(0.33, 0.45, 0.3);
        s.p.Capsule(b, {b.x, b.y + h}, h * 0.1, Solid(g));
        s.p.Capsule({b.x - h * 0.3, b.y + h * 0.4}, {b.x - h * 0.3, b.y + h * 0.7}, h * 0.07,
                    Solid(Lighter(g, 0.1f)));
        s.p.Capsule({b.x - h * 0.3, b.y + h * 0.4}, {b.x, b.y + h * 0.4}, h * 0.07, Solid(Lighter(g, 0.1f)));
        s.p.Capsule({b.x + h * 0.3, b.y + h * 0.5}, {b.x + h * 0.3, b.y + h * 0.8}, h * 0.07,
                    Solid(Darker(g, 0.1f)));
        s.p.Capsule({b.x + h * 0.3, b.y + h * 0.5}, {b.x, b.y + h * 0.5}, h * 0.07, Solid(Darker(g, 0.1f)));
    }
    Tufts(s, 0.0, 0.35, 40, Hsl(0.15, 0.4, 0.4));
}

void PalmBeach(Scene& s) {
    Land l = Daylight(s, false);
    SkyOf(s, l);
    Clouds(s, 3, 0.7, 0.95);
    Sun(s, {s.R(0.2, 0.8) * s.W, 0.7 * s.H}, 0.07 * s.W, l.light);
    double sea = 0.5;
    Water(s, s.H * sea, Hsl(0.5, 0.6, 0.55), Hsl(0.48, 0.7, 0.4));
    s.p.Fill({{s.R(0.6, 0.8) * s.W, s.H * sea},
              {1.1 * s.W, s.H * sea},
              {1.1 * s.W, s.H * (sea + 0.05)},
              {0.85 * s.W, s.H * (sea + 0.06)}},
             s.Tex(Solid(Hsl(0.3, 0.4, 0.35)), 0.3f, 0.03)); // an island
    // The sand is filled over the lower water, so this ridge sets the shoreline. The foam below
    // uses heights of 0.27 to 0.34, just on the seaward side, and depends on the 0.25 here.
    Hill sand = Ridge(s, s.H * 0.25, s.H * 0.05, 2);
    FillBelow(
        s, sand,
        s.Tex(Linear({0, s.H * 0.3}, Hsl(0.12, 0.6, 0.8), {0, 0}, Hsl(0.09, 0.5, 0.55)), 0.3f, 0.04, 3));
    for (int i = 0; i < 30; ++i) // foam
        s.p.Capsule({s.R(0, 1) * s.W, s.H * s.R(0.27, 0.34)}, {s.R(0, 1) * s.W, s.H * s.R(0.27, 0.34)},
                    0.003 * s.W, Solid({1, 1, 1, 0.5f}));
    Palm(s, {s.R(0.05, 0.25) * s.W, 0.15 * s.H}, 0.65 * s.H, 0.25);
    Palm(s, {s.R(0.7, 0.9) * s.W, 0.2 * s.H}, 0.45 * s.H, -0.2);
    Boat(s, {s.R(0.35, 0.6) * s.W, s.H * 0.4}, 0.12 * s.W, Hsl(0.0, 0.6, 0.5), Hsl(0.12, 0.8, 0.85));
    for (int i = 0; i < 10; ++i)
        s.p.Ellipse({s.R(0, 1) * s.W, s.R(0.02, 0.2) * s.H}, s.R(0.01, 0.03) * s.W, s.R(0.008, 0.015) * s.W,
                    s.R(-1, 1), Solid(Hsl(s.R(0, 0.15), 0.5, s.R(0.5, 0.85))));
}

void SnowCabin(Scene& s) {
    Land l = Daylight(s, true);
    l.night = l.night || s.rng.Chance(0.5);
    // The night flag may have been switched on after Daylight chose its colours, so the sky gets a
    // palette of its own, made from the final flag.
    SkyOf(s, Land{Hsl(0.65, 0.5, l.night ? 0.12 : 0.5), Hsl(0.6, 0.4, l.night ? 0.35 : 0.85), l.light,
                  l.green, l.night});
    if (l.night) Moon(s, {s.R(0.2, 0.8) * s.W, 0.85 * s.H}, 0.06 * s.W);
    Mountains(s, l, 0.5, 0.3, true);
    Color snow{0.9f, 0.93f, 0.98f, 1};
    for (int k = 0; k < 3; ++k) {
        Hill h = Ridge(s, s.H * (0.5 - 0.15 * k), s.H * 0.06, 3);
        FillBelow(s, h,
                  s.Tex(Linear({0, s.H * (0.55 - 0.15 * k)}, snow, {0, s.H * (0.3 - 0.15 * k)},
                               Hsl(0.6, 0.3, 0.7 - 0.05 * k)),
                        0.2f, 0.06, 2));
        for (int i = 0; i < 5; ++i) {
            double x = s.R(0, 1) * s.W;
            // The foot comes from this slope's own height, sunk by 0.01 of s.H so that no gap
            // shows. Planting inside the loop lets the next, nearer slope cover these trees. The
            // size factor is 1, 1.3 and 1.6.
            Pine(s, {x, h.Height(x) - 0.01 * s.H}, s.R(0.08, 0.16) * s.W * (1 + k * 0.3), Hsl(0.4, 0.4, 0.22),
                 true);
        }
    }
    House(s, {s.R(0.3, 0.7) * s.W, 0.2 * s.H}, 0.26 * s.W, 0.15 * s.W, Hsl(0.07, 0.5, 0.35),
          {0.95f, 0.95f, 1, 1}, true);
    for (int i = 0; i < 6; ++i)
        s.p.Circle({s.W * 0.5 + s.R(-0.3, 0.3) * s.W, 0.2 * s.H + s.R(0.25, 0.45) * s.W},
                   s.R(0.02, 0.04) * s.W, Solid({0.8f, 0.8f, 0.85f, 0.4f}));
    for (int i = 0; i < 90; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.002, 0.005) * s.W, Solid({1, 1, 1, 0.8f}));
}

void BirchForest(Scene& s) {
    Land l = Daylight(s, false);
    Sky(s, Lighter(l.skyTop, 0.2f), l.skyLow, 0.3f);
    // Red above green in the land's colour means an autumn palette, and the leaves then take the
    // fixed hue 0.08. The s.R term belongs to the green case alone, since the conditional takes
    // the whole sum as its last branch.
    for (int i = 0; i < 25; ++i) // foliage behind the trunks
        s.p.Circle(
            {s.R(0, 1) * s.W, s.R(0.55, 1.05) * s.H}, s.R(0.08, 0.16) * s.W,
            s.Tex(Solid(Hsl(l.green.r > l.green.g ? 0.08 : 0.25 + s.R(-0.05, 0.05), 0.55, s.R(0.3, 0.5))),
                  0.3f, 0.03));
    FillBelow(s, Ridge(s, s.H * 0.35, s.H * 0.03, 2), Ground(s, s.H * 0.38, 0, Darker(l.green, 0.05f)));
    double pathX = s.R(0.35, 0.65) * s.W;
    s.p.Fill({{pathX - 0.03 * s.W, 0.36 * s.H},
              {pathX + 0.03 * s.W, 0.36 * s.H},
              {pathX + 0.35 * s.W, -0.05 * s.H},
              {pathX - 0.3 * s.W, -0.05 * s.H}},
             s.Tex(Linear({0, 0.36 * s.H}, Hsl(0.08, 0.3, 0.6), {0, 0}, Hsl(0.08, 0.4, 0.4)), 0.3f, 0.03));
    int trunks = 9;
    for (int i = 0; i < trunks; ++i) {
        // Nine slots cover 1.1 times s.W, starting at -0.05, with at most one trunk in each;
        // trunks 0, 3 and 6 are 1.6 times as thick.
        double x = (i + s.R(0.1, 0.9)) / trunks * 1.1 * s.W - 0.05 * s.W,
               w = s.R(0.02, 0.045) * s.W * (i % 3 == 0 ? 1.6 : 1);
        double base = s.R(0.05, 0.34) * s.H;
        // Keeps the path open; the slot then stays empty.
        if (std::abs(x - pathX) < 0.08 * s.W) continue;
        s.p.Rect(x - w, base, x + w, 1.05 * s.H,
                 Linear({x - w, 0}, {0.96f, 0.95f, 0.9f, 1}, {x + w, 0}, {0.7f, 0.7f, 0.68f, 1}));
        for (double y = base + s.R(0, 0.05) * s.H; y < s.H; y += s.R(0.03, 0.08) * s.H)
            s.p.Rect(x - w * s.R(0.3, 1), y, x + w * s.R(-0.2, 0.6), y + s.R(0.005, 0.012) * s.H,
                     Solid({0.15f, 0.13f, 0.12f, 1}));
    }
    Tufts(s, 0, 0.33, 50, Hsl(0.27, 0.5, 0.35));
}

void RiverValley(Scene& s) {
    Land l = Daylight(s, false);
    SkyOf(s, l);
    Clouds(s, 3, 0.75, 0.95);
    Mountains(s, l, 0.55, 0.25, s.rng.Chance(0.5));
    Hills(s, l, 0.58, 0.45, 3, l.green);
    // The river winds from the horizon to the viewer, widening.
    double phase = s.R(0, 6);
    auto centre = [&](double y) { return s.W * (0.5 + 0.25 * std::sin(phase + y / s.H * 9)); };
    // Half the river's width: 0.23 of s.W at the bottom, about 0.13 at 0.22 of s.H and 0.01 at
    // 0.5. Beyond about 0.52 it would turn negative, so the fill ends at 0.5.
    auto half = [&](double y) { return s.W * (0.01 + 0.22 * (1 - y / (0.5 * s.H))); };
    s.p.FillDistance(
        {-0.2 * s.W, -0.1 * s.H}, {1.2 * s.W, 0.5 * s.H},
        [&](Vec2 q) { return std::max(std::abs(q.x - centre(q.y)) - half(q.y), q.y - 0.5 * s.H); },
        s.Tex(Linear({0, 0.5 * s.H}, Lighter(l.skyLow, 0.15f), {0, 0}, Hsl(0.58, 0.5, 0.35)), 0.3f, 0.05, 4));
    // Taking place and width from the river's own functions puts the bridge across the stream
    // wherever phase moves it, and the factor 1.4 lets it reach past both banks.
    double by = 0.22 * s.H, bx = centre(by), bw = half(by) * 1.4;
    s.p.FillDistance(
        {bx - bw, by - 0.02 * s.H}, {bx + bw, by + 0.1 * s.H},
        [&](Vec2 q) { // a stone bridge
            double deck = std::abs(q.y - (by + 0.07 * s.H)) - 0.025 * s.H;
            double arch = bw * 0.75 - std::hypot(q.x - bx, (q.y - by + 0.02 * s.H) * 1.4);
            return std::max(
                {std::min(deck, std::max(q.y - by - 0.08 * s.H, -arch)), std::abs(q.x - bx) - bw});
        },
        s.Tex(Solid(Hsl(0.08, 0.2, 0.55)), 0.3f, 0.02));
    for (int i = 0; i < 8; ++i)
        RoundTree(s, {s.R(0, 1) * s.W, s.R(0.3, 0.45) * s.H}, s.R(0.08, 0.14) * s.W, Darker(l.green, 0.1f));
    Tufts(s, 0, 0.2, 40, Lighter(l.green, 0.1f));
}

void Aurora(Scene& s) {
    NightSky(s, Hsl(0.68, 0.6, 0.08), Hsl(0.6, 0.5, 0.2), 90);
    for (int k = 0; k < 3; ++k) { // ribbons of light
        double base = s.H * s.R(0.6, 0.8), ph = s.R(0, 6), amp = s.R(0.05, 0.1) * s.H;
        Color c = Hsl(s.R(0.3, 0.5) + (k == 2 ? 0.45 : 0), 0.8, 0.55, 0.45);
        s.p.FillDistance(
            {-0.1 * s.W, base - amp - 0.2 * s.H}, {1.1 * s.W, base + amp + 0.05 * s.H},
            [&](Vec2 q) {
                // y is the ribbon's upper edge, and the band hangs 0.15 of s.H below it. The box
                // above allows for the wave with amp on both sides plus a margin.
                double y = base + amp * std::sin(ph + q.x / s.W * 5);
                return std::max(q.y - y, y - 0.15 * s.H - q.y);
            },
            s.Tex(Linear({0, base}, c, {0, base - 0.15 * s.H}, WithAlpha(c, 0)), 0.5f, 0.02, 0.1));
    }
    // The values follow the field order of Land: skyTop, skyLow, light, green, night. Mountains
    // reads skyLow alone, so the empty colours do not matter here; reordering the struct would
    // break this line.
    Land l{{}, Hsl(0.6, 0.3, 0.3), {}, Hsl(0.55, 0.2, 0.25), true};
    Mountains(s, l, 0.38, 0.22, true);
    Water(s, 0.36 * s.H, Hsl(0.45, 0.4, 0.3), Hsl(0.65, 0.5, 0.1));
    for (int i = 0; i < 8; ++i)
        Pine(s, {s.R(0, 1) * s.W, s.R(0.05, 0.15) * s.H}, s.R(0.15, 0.25) * s.W, Hsl(0.45, 0.3, 0.12), true);
    Vec2 t{s.R(0.3, 0.7) * s.W, 0.1 * s.H}; // a glowing tent
    s.p.Fill({{t.x - 0.09 * s.W, t.y}, {t.x + 0.09 * s.W, t.y}, {t.x, t.y + 0.12 * s.W}},
             Radial(t, 0.15 * s.W, Hsl(0.1, 0.9, 0.65), Hsl(0.05, 0.8, 0.35)));
}

void Savanna(Scene& s) {
    Sky(s, Hsl(0.08, 0.7, 0.5), Hsl(0.1, 0.95, 0.7), 0.25f);
    Sun(s, {s.R(0.3, 0.7) * s.W, s.H * s.R(0.45, 0.6)}, 0.2 * s.W, Hsl(0.09, 0.95, 0.6));
    Hills(s, Land{{}, Hsl(0.07, 0.7, 0.6), {}, {}, false}, 0.45, 0.3, 3, Hsl(0.1, 0.6, 0.4));
    for (int i = 0; i < 3; ++i) { // acacias
        Vec2 b{s.R(0.1, 0.9) * s.W, s.R(0.2, 0.45) * s.H};
        double h = s.R(0.18, 0.32) * s.W;
        Color ink{0.16f, 0.1f, 0.08f, 1};
        s.p.Capsule(b, {b.x, b.y + h * 0.6}, h * 0.04, Solid(ink));
        s.p.Capsule({b.x, b.y + h * 0.45}, {b.x - h * 0.3, b.y + h * 0.7}, h * 0.025, Solid(ink));
        s.p.Capsule({b.x, b.y + h * 0.45}, {b.x + h * 0.35, b.y + h * 0.72}, h * 0.025, Solid(ink));
        // The crown spans 0.63h to 0.87h and is drawn after the branches, so it hides their tips
        // at 0.7h and 0.72h.
        s.p.Ellipse({b.x, b.y + h * 0.75}, h * 0.6, h * 0.12, 0,
                    s.Tex(Solid(Hsl(0.2, 0.4, 0.15)), 0.4f, 0.02));
    }
    for (int i = 0; i < 6; ++i)
        Bird(s, {s.R(0.1, 0.9) * s.W, s.R(0.7, 0.95) * s.H}, 0.025 * s.W);
    Tufts(s, 0, 0.35, 70, Hsl(0.1, 0.5, 0.3));
}

void WindmillHill(Scene& s) {
    Land l = Daylight(s, false);
    SkyOf(s, l);
    Clouds(s, 4, 0.7, 0.95);
    Hill near = Hills(s, l, 0.6, 0.35, 3, l.green);
    double x = s.R(0.3, 0.7) * s.W;
    // The front hill returned by Hills gives the height, less 0.02 of s.H so that the flat foot
    // does not hover. The four sails look the same after a quarter turn, about 1.57, so 1.5 spans
    // nearly the full range of positions.
    Windmill(s, {x, near.Height(x) - 0.02 * s.H}, 0.45 * s.W, s.R(0, 1.5));
    for (int i = 0; i < 9; ++i) { // sheep
        Vec2 c{s.R(0, 1) * s.W, s.R(0.05, 0.3) * s.H};
        s.p.Ellipse(c, 0.04 * s.W, 0.025 * s.W, 0, s.Tex(Solid({0.95f, 0.95f, 0.9f, 1}), 0.2f, 0.008));
        s.p.Circle({c.x + 0.04 * s.W, c.y + 0.01 * s.W}, 0.013 * s.W, Solid({0.2f, 0.18f, 0.18f, 1}));
    }
    for (int i = 0; i < 40; ++i)
        Flower(s, {s.R(0, 1) * s.W, s.R(0, 0.25) * s.H}, s.R(0.008, 0.018) * s.W, Hsl(s.R(0, 1), 0.8, 0.7),
               5);
}

} // namespace

void PaintLandscape(Scene& s, int composition) {
    // The twelve compositions in the order the catalog numbers them.
    constexpr void (*kScenes[])(Scene&) = {MountainLake, Farmland,  Waterfall,   Desert,
                                           PalmBeach,    SnowCabin, BirchForest, RiverValley,
                                           Lavender,     Aurora,    Savanna,     WindmillHill};
    // The unsigned modulo keeps the index inside the table, so 12 gives MountainLake again. Table
    // order is the numbering: a scene put in the middle shifts the ones after it.
    kScenes[static_cast<size_t>(composition) % std::size(kScenes)](s);
}

} // namespace Quiltra::Gen
