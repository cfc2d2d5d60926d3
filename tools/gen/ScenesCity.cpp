/*
 * Paints the city theme: PaintCity picks one of twelve scene functions by number, and each builds
 * its picture through the painter held in the Scene. The scenes work from back to front, starting
 * with CitySky, because later shapes cover earlier ones. Positions are fractions of the frame
 * width and height with y pointing up, and shapes start or end a little outside the frame so that
 * no edge shows. Layouts and many colours come from the scene's single random stream, so adding,
 * removing or reordering a draw changes what the same seed paints from there on.
 */
#include "ThemeScenes.h"

#include <cmath>
#include <iterator>

namespace Quiltra::Gen {

namespace {

// WinterNight forces night and short-circuits, so no random number is drawn in that case. The same
// seed therefore places things differently after this call than it would without the mood.
bool Night(Scene& s, double chance) {
    return s.mood == Mood::WinterNight || s.rng.Chance(chance);
}

// Takes the night decision from the caller so that the sky agrees with the windows, lamps and
// water painted later. The moon and clouds stay at 0.75 of the frame height or above, mostly clear
// of the buildings.
void CitySky(Scene& s, bool night) {
    if (night) {
        NightSky(s, Hsl(s.hue * 0.2 + 0.62, 0.55, 0.12), Hsl(0.7 + s.hue * 0.2, 0.5, 0.35), 60);
        Moon(s, {s.R(0.15, 0.85) * s.W, s.R(0.8, 0.92) * s.H}, 0.05 * s.W);
    } else {
        Sky(s, Hsl(0.58 + s.hue * 0.1, 0.55, 0.5), Hsl(0.05 + s.hue * 0.1, 0.8, 0.75), 0.25f);
        for (int i = 0; i < 3; ++i)
            Cloud(s, {s.R(0, 1) * s.W, s.R(0.75, 0.95) * s.H}, s.R(0.2, 0.35) * s.W, {1, 1, 1, 0.85f});
    }
}

// Paints rows of towers from the farthest to the nearest, each row up to a fifth lower so that the
// one behind still shows. With maxH 0.4, the first row is 0.12 to 0.4 of the frame high and the
// second 0.096 to 0.32. Nearer rows get lighter at night (0.12, then 0.17) and darker by day
// (0.55, then 0.45). The height factor reaches zero at layer 5, so `layers` must stay at 5 or
// below; the callers pass 1 or 2.
void Skyline(Scene& s, double base, double maxH, int layers, bool night) {
    for (int layer = 0; layer < layers; ++layer) {
        Color c = Hsl(s.hue + 0.6, 0.3, night ? 0.12 + 0.05 * layer : 0.55 - 0.1 * layer);
        double x = -0.05 * s.W;
        while (x < s.W) {
            double w = s.R(0.08, 0.16) * s.W, h = s.R(0.3, 1) * maxH * s.H * (1 - 0.2 * layer);
            Tower(s, x, base * s.H, w, h, c, night);
            x += w + s.R(0, 0.015) * s.W;
        }
    }
}

// `top` is a fraction of the frame height, not world units. Anything meant to stand at the back of
// the street needs its foot at that same fraction. Every cobble draws three random numbers, so
// changing `top` also changes whatever the scene draws afterwards.
void Street(Scene& s, double top) {
    s.p.Rect(-0.1 * s.W, -0.1 * s.H, 1.1 * s.W, top * s.H, s.Tex(Solid(Hsl(0.08, 0.1, 0.4)), 0.2f, 0.05));
    // The remainder shifts each row by a different part of a cobble's spacing, so the joints don't
    // line up. Subtracting a whole spacing starts the row at or just left of the frame: where W
    // equals H, the second row is shifted 0.0425 W and starts at -0.0075 W.
    for (double y = 0; y < top * s.H; y += 0.025 * s.H) // cobbles
        for (double x = std::fmod(y * 1.7, 0.05 * s.W) - 0.05 * s.W; x < s.W; x += 0.05 * s.W)
            s.p.Ellipse({x, y}, 0.022 * s.W, 0.01 * s.H, 0,
                        Solid(Hsl(s.R(0.02, 0.12), s.R(0.08, 0.3), s.R(0.3, 0.6))));
    for (int i = 0; i < 12; ++i) // puddles and worn patches
        s.p.Ellipse(
            {s.R(0, 1) * s.W, s.R(0, top) * s.H}, s.R(0.04, 0.1) * s.W, s.R(0.008, 0.02) * s.H, 0,
            Solid(s.rng.Chance(0.5) ? Color{0.7f, 0.8f, 0.95f, 0.35f} : Color{0.2f, 0.15f, 0.1f, 0.3f}));
}

// Here `base` and `h` are world units, unlike the fractions Street and Skyline take. The wide
// translucent glow has to come before the bulb, or it would tint the bulb.
void Lamp(Scene& s, Vec2 base, double h, bool night) {
    s.p.Rect(base.x - 0.006 * s.W, base.y, base.x + 0.006 * s.W, base.y + h, Solid({0.15f, 0.15f, 0.18f, 1}));
    if (night) s.p.Circle({base.x, base.y + h}, 0.06 * s.W, Solid({1, 0.85f, 0.5f, 0.25f}), 0.05 * s.W);
    s.p.Circle({base.x, base.y + h}, 0.018 * s.W,
               Solid(night ? Color{1, 0.92f, 0.6f, 1} : Color{0.8f, 0.8f, 0.75f, 1}));
}

// The skyline's foot and the water level are both 0.35 of the height, so the towers rise straight
// from the horizon; change them together. Boats stay at 0.3 or below, which keeps them on the
// water.
void HarbourDusk(Scene& s) {
    bool night = Night(s, 0.4);
    CitySky(s, night);
    Skyline(s, 0.35, 0.4, 2, night);
    Water(s, 0.35 * s.H, night ? Hsl(0.7, 0.4, 0.3) : Hsl(0.07, 0.6, 0.6), Hsl(0.62, 0.5, 0.15));
    for (int i = 0; i < 4; ++i)
        Boat(s, {s.R(0.1, 0.9) * s.W, s.R(0.08, 0.3) * s.H}, s.R(0.12, 0.25) * s.W, Hsl(s.R(0, 1), 0.5, 0.45),
             Hsl(0.1, 0.3, 0.9));
}

// The street's top edge and the foot of the shops are both 0.22 of the height. Each front is
// stacked by height: shop window to 0.36, awning to 0.4, sign from 0.42 to 0.445, and upper
// windows from 0.45, so moving one band means moving its neighbours.
void ShopStreet(Scene& s) {
    bool night = Night(s, 0.3);
    CitySky(s, night);
    Street(s, 0.22);
    // Fronts stand wall to wall, each starting where the last ended, until one passes the right
    // edge. The width is at least 0.22 W, so the loop always ends.
    double x = -0.02 * s.W;
    while (x < s.W) {
        double w = s.R(0.22, 0.34) * s.W, h = s.R(0.45, 0.65) * s.H;
        Color wall = Hsl(s.R(0, 1), 0.45, s.R(0.5, 0.7));
        s.p.Rect(x, 0.22 * s.H, x + w, 0.22 * s.H + h, s.Tex(Solid(wall), 0.12f, 0.04));
        s.p.Rect(x + 0.03 * w, 0.22 * s.H, x + 0.97 * w, 0.36 * s.H,
                 Solid(night ? Color{1, 0.85f, 0.5f, 1} : Hsl(0.55, 0.3, 0.75)));
        Color awn = Hsl(s.R(0, 1), 0.7, 0.5);
        for (int k = 0; k < 6; ++k)
            s.p.Fill({{x + w * k / 6, 0.4 * s.H},
                      {x + w * (k + 1) / 6, 0.4 * s.H},
                      {x + w * (k + 1) / 6, 0.36 * s.H},
                      {x + w * k / 6, 0.36 * s.H}},
                     Solid(k % 2 ? awn : Color{1, 1, 1, 1}));
        // The limit leaves room for a window 0.06 H high under the wall's top at 0.22 H + h. A
        // wall of h = 0.45 H has a limit of 0.6 H and gets rows at 0.45 and 0.54; one of 0.65 H
        // gets four rows.
        for (double wy = 0.45 * s.H; wy < 0.2 * s.H + h - 0.05 * s.H; wy += 0.09 * s.H)
            for (int k = 0; k < 2; ++k)
                s.p.Rect(x + w * (0.15 + 0.45 * k), wy, x + w * (0.4 + 0.45 * k), wy + 0.06 * s.H,
                         Solid(night ? Hsl(0.12, 0.8, s.R(0.3, 0.75)) : Hsl(0.58, 0.35, 0.7)));
        s.p.Rect(x + w * 0.2, 0.42 * s.H, x + w * 0.8, 0.445 * s.H, Solid(Hsl(s.R(0, 1), 0.6, 0.3)));
        x += w;
    }
    for (int i = 0; i < 3; ++i)
        Lamp(s, {(i + 0.5) / 3 * s.W, 0.1 * s.H}, 0.3 * s.H, night);
}

// The towers come after the water because they rise out of it, and the deck comes after the towers
// and hangers so that the roadway passes in front of them.
void Bridge(Scene& s) {
    bool night = Night(s, 0.3);
    CitySky(s, night);
    Skyline(s, 0.4, 0.22, 1, night);
    Water(s, 0.4 * s.H, night ? Hsl(0.7, 0.4, 0.3) : Hsl(0.55, 0.4, 0.6), Hsl(0.62, 0.5, 0.18));
    Color steel = Hsl(0.02, 0.6, 0.42);
    double deck = 0.36 * s.H;
    double towers[2] = {s.R(0.15, 0.3) * s.W, s.R(0.7, 0.85) * s.W};
    for (double tx : towers) {
        s.p.Rect(tx - 0.03 * s.W, 0.05 * s.H, tx + 0.03 * s.W, 0.8 * s.H, Solid(steel));
        for (double y : {0.5, 0.65, 0.78})
            s.p.Rect(tx - 0.04 * s.W, y * s.H, tx + 0.04 * s.W, y * s.H + 0.015 * s.H,
                     Solid(Darker(steel, 0.2f)));
    }
    // Height of the main cable at x, with t running from 0 at the left tower to 1 at the right.
    // Between the towers it is a parabola: 0.8 H at both ends, where it meets the tower tops, and
    // 0.41 H at t = 0.5, just above the deck. Outside them it falls in a straight line by 0.9
    // units per unit of distance, starting from the same 0.8 H so there is no jump.
    auto cable = [&](double x) {
        double t = (x - towers[0]) / (towers[1] - towers[0]);
        if (t < 0) return 0.8 * s.H + t * (towers[1] - towers[0]) * 0.9;
        if (t > 1) return 0.8 * s.H - (t - 1) * (towers[1] - towers[0]) * 0.9;
        return deck + 0.05 * s.H + (0.8 * s.H - deck - 0.05 * s.H) * std::pow(2 * t - 1, 2);
    };
    for (double x = -0.1 * s.W; x < 1.1 * s.W; x += 0.01 * s.W)
        s.p.Capsule({x, cable(x)}, {x + 0.01 * s.W, cable(x + 0.01 * s.W)}, 0.004 * s.W, Solid(steel));
    // The side cables can drop below the deck near the edge of a wide frame: with a tower at 0.3
    // W, the cable at x = 0 is at 0.8 H - 0.27 W. The maximum then gives a hanger of no height
    // instead of an upside-down rectangle.
    for (double x = 0; x < s.W; x += 0.035 * s.W)
        s.p.Rect(x, deck, x + 0.002 * s.W, std::max(deck, cable(x)), Solid(steel));
    s.p.Rect(-0.1 * s.W, deck - 0.03 * s.H, 1.1 * s.W, deck, Solid(Darker(steel, 0.3f)));
    for (double x = 0; x < s.W; x += 0.06 * s.W)
        s.p.Circle({x, deck + 0.005 * s.H}, 0.006 * s.W,
                   Solid(night ? Color{1, 0.9f, 0.5f, 1} : Color{0.9f, 0.9f, 0.9f, 1}));
    Boat(s, {s.R(0.3, 0.7) * s.W, 0.15 * s.H}, 0.2 * s.W, Hsl(0.6, 0.5, 0.3), {0.95f, 0.95f, 0.95f, 1});
}

// A night scene whatever the mood. Wall tops step down from 0.55 H to 0.07 H, and each wall
// reaches 0.3 H below its top, more than the 0.16 H between rows, so the next row hides its foot.
// The last row's walls run out of the frame.
void SnowRoofs(Scene& s) {
    CitySky(s, true);
    for (int row = 0; row < 4; ++row) {
        // Each row starts 0.05 W further right, which helps keep the narrow gaps between houses
        // from lining up.
        double y = (0.55 - 0.16 * row) * s.H, x = -0.1 * s.W + row * 0.05 * s.W;
        while (x < 1.1 * s.W) {
            double w = s.R(0.18, 0.3) * s.W, h = s.R(0.1, 0.18) * s.H;
            Color roof = Hsl(0.02 + s.R(0, 0.08), 0.5, 0.3 + 0.05 * row);
            s.p.Rect(x, y - 0.3 * s.H, x + w, y,
                     s.Tex(Solid(Hsl(s.R(0, 1), 0.3, 0.3 + 0.08 * row)), 0.15f, 0.04));
            for (double wx = x + 0.04 * s.W; wx < x + w - 0.05 * s.W; wx += 0.08 * s.W)
                s.p.Rect(wx, y - 0.1 * s.H, wx + 0.035 * s.W, y - 0.04 * s.H,
                         Solid(Hsl(0.12, 0.9, s.R(0.45, 0.75))));
            s.p.Fill({{x - 0.01 * s.W, y}, {x + w + 0.01 * s.W, y}, {x + w / 2, y + h}}, Solid(roof));
            // The snow shares the roof's peak but is narrower and starts a tenth of the way up,
            // leaving a rim of roof colour along the eaves and slopes.
            s.p.Fill({{x + w * 0.1, y + h * 0.1}, {x + w * 0.9, y + h * 0.1}, {x + w / 2, y + h}},
                     s.Tex(Solid({0.93f, 0.95f, 1, 1}), 0.1f, 0.02));
            // At the leftmost position, 0.6 of the width, the roof's slope is about 0.8 h high, so
            // a chimney top at 0.85 h still clears it.
            double cx = x + w * s.R(0.6, 0.8);
            s.p.Rect(cx, y + h * 0.3, cx + 0.03 * s.W, y + h * 0.85, Solid(Hsl(0.03, 0.5, 0.35)));
            s.p.Circle({cx + 0.015 * s.W, y + h * 0.95}, 0.02 * s.W, Solid({0.85f, 0.85f, 0.9f, 0.35f}));
            x += w + 0.02 * s.W;
        }
    }
    for (int i = 0; i < 160; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.002, 0.006) * s.W, Solid({1, 1, 1, 0.85f}));
}

void NightTowers(Scene& s) {
    CitySky(s, true);
    double x = -0.05 * s.W;
    while (x < s.W) {
        double w = s.R(0.14, 0.24) * s.W, h = s.R(0.5, 0.85) * s.H;
        Tower(s, x, -0.05 * s.H, w, h, Hsl(0.62 + s.R(-0.05, 0.05), 0.3, s.R(0.12, 0.22)), true);
        // The tower starts at -0.05 H, so its top is at h - 0.05 H and not at h. The mast begins
        // exactly there and ends at h + 0.05 H, where the red light sits.
        s.p.Rect(x + w * 0.45, h - 0.05 * s.H, x + w * 0.55, h + 0.05 * s.H, Solid({0.3f, 0.3f, 0.35f, 1}));
        s.p.Circle({x + w * 0.5, h + 0.05 * s.H}, 0.008 * s.W, Solid({1, 0.2f, 0.2f, 1}));
        x += w + s.R(0.01, 0.04) * s.W;
    }
}

// Six gabled houses fill the width exactly, with their feet on the water level. Water is painted
// after them, and then the boats and bicycles, which must lie over both.
void Canal(Scene& s) {
    bool night = Night(s, 0.3);
    CitySky(s, night);
    double water = 0.3 * s.H;
    for (int i = 0; i < 6; ++i) {
        double w = s.W / 6, x = i * w, h = s.R(0.35, 0.5) * s.H;
        // The index picks one of three separate hue ranges, 0 to 0.12, 0.3 to 0.42 and 0.6 to
        // 0.72, so neighbouring houses never share one.
        Color wall = Hsl(s.R(0, 0.12) + (i % 3) * 0.3, 0.45, s.R(0.35, 0.6));
        s.p.Fill({{x, water},
                  {x + w, water},
                  {x + w, water + h},
                  {x + w / 2, water + h + w * 0.6},
                  {x, water + h}},
                 s.Tex(Solid(wall), 0.12f, 0.03));
        // Four storeys of h / 4, each with windows h / 7 high. On the lowest houses (h = 0.35 H)
        // the top row ends at about 0.3525 H above the water, slightly past the wall, where the
        // gable still backs it.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                s.p.Rect(x + w * (0.18 + 0.4 * c), water + 0.04 * s.H + r * h / 4, x + w * (0.42 + 0.4 * c),
                         water + 0.04 * s.H + r * h / 4 + h / 7,
                         Solid(night ? Hsl(0.12, 0.8, s.R(0.3, 0.75)) : Hsl(0.58, 0.3, 0.8)));
    }
    Water(s, water, night ? Hsl(0.1, 0.5, 0.35) : Hsl(0.5, 0.35, 0.5), Hsl(0.55, 0.5, 0.15));
    for (int i = 0; i < 2; ++i)
        Boat(s, {s.R(0.2, 0.8) * s.W, s.R(0.05, 0.2) * s.H}, 0.25 * s.W, Hsl(s.R(0, 1), 0.6, 0.4),
             Hsl(0.1, 0.2, 0.9));
    for (int i = 0; i < 3; ++i) { // bicycles on the quay
        Vec2 b{s.R(0.1, 0.9) * s.W, water + 0.015 * s.H};
        s.p.Ring({b.x - 0.03 * s.W, b.y}, 0.018 * s.W, 0.003 * s.W, Solid({0.1f, 0.1f, 0.1f, 1}));
        s.p.Ring({b.x + 0.03 * s.W, b.y}, 0.018 * s.W, 0.003 * s.W, Solid({0.1f, 0.1f, 0.1f, 1}));
        s.p.Capsule({b.x - 0.03 * s.W, b.y}, {b.x + 0.01 * s.W, b.y + 0.03 * s.W}, 0.003 * s.W,
                    Solid(Hsl(s.R(0, 1), 0.7, 0.5)));
    }
}

void Tram(Scene& s) {
    bool night = Night(s, 0.25);
    CitySky(s, night);
    double slope = 0.15;
    // House feet must not rise above the street's edge, which is painted next and hides them. The
    // last house stands at 0.425 H, while the edge there is at about 0.427 H.
    for (int i = 0; i < 6; ++i)
        House(s, {(i + 0.5) / 6 * s.W, (0.3 + slope * i / 6) * s.H}, 0.15 * s.W, s.R(0.25, 0.4) * s.W,
              Hsl(s.R(0, 1), 0.45, 0.65), Hsl(0.03, 0.5, 0.4), night);
    s.p.Fill({{-0.1 * s.W, -0.1 * s.H},
              {1.1 * s.W, -0.1 * s.H},
              {1.1 * s.W, (0.3 + slope) * s.H},
              {-0.1 * s.W, 0.3 * s.H}},
             s.Tex(Solid(Hsl(0.08, 0.1, 0.42)), 0.25f, 0.04));
    for (int k = 0; k < 2; ++k)
        s.p.Capsule({-0.1 * s.W, (0.1 + 0.08 * k) * s.H}, {1.1 * s.W, (0.1 + 0.08 * k + slope) * s.H},
                    0.004 * s.W, Solid({0.7f, 0.7f, 0.7f, 1}));
    // The tram is 0.42 W long, so starting at 0.55 W at most keeps its end within 0.97 W. Its foot
    // follows the slope at tx, and its far end is raised by the slope's share for its length,
    // which tilts the body while its ends stay upright.
    double tx = s.R(0.25, 0.55) * s.W, ty = (0.16 + slope * tx / s.W) * s.H;
    Color body = Hsl(s.R(0, 0.15), 0.8, 0.5);
    s.p.Fill({{tx, ty},
              {tx + 0.42 * s.W, ty + 0.42 * slope * s.H},
              {tx + 0.42 * s.W, ty + 0.42 * slope * s.H + 0.2 * s.H},
              {tx, ty + 0.2 * s.H}},
             Linear({0, ty + 0.2 * s.H}, Lighter(body, 0.2f), {0, ty}, Darker(body, 0.2f)));
    for (int k = 0; k < 4; ++k) {
        double x = tx + 0.03 * s.W + k * 0.1 * s.W, y = ty + 0.1 * s.H + slope * (x - tx);
        s.p.Rect(x, y, x + 0.07 * s.W, y + 0.07 * s.H,
                 Solid(night ? Color{1, 0.9f, 0.6f, 1} : Hsl(0.55, 0.3, 0.8)));
    }
    s.p.Capsule({-0.1 * s.W, 0.85 * s.H}, {1.1 * s.W, (0.85 + slope) * s.H}, 0.002 * s.W,
                Solid({0.1f, 0.1f, 0.1f, 1}));
    s.p.Capsule({tx + 0.2 * s.W, ty + 0.2 * s.H + 0.2 * slope * s.W},
                {tx + 0.25 * s.W, (0.85 + slope * (tx + 0.25 * s.W) / s.W) * s.H}, 0.003 * s.W,
                Solid({0.1f, 0.1f, 0.1f, 1}));
}

// The houses stand at 0.5 H, the same height as the street's top edge. The stalls come last
// because they are nearer than the fountain and may overlap its basin.
void Market(Scene& s) {
    bool night = Night(s, 0.2);
    CitySky(s, night);
    for (int i = 0; i < 5; ++i)
        House(s, {(i + 0.5) / 5 * s.W, 0.5 * s.H}, 0.18 * s.W, s.R(0.25, 0.35) * s.W,
              Hsl(s.R(0, 1), 0.4, 0.65), Hsl(0.03, 0.6, 0.38), night);
    Street(s, 0.5);
    Vec2 f{s.R(0.4, 0.6) * s.W, 0.3 * s.H}; // the fountain
    s.p.Ellipse(f, 0.2 * s.W, 0.05 * s.H, 0, Solid(Hsl(0.1, 0.1, 0.7)));
    // The water is smaller than the basin and raised by 0.01 H, so the stone rim looks thicker in
    // front (0.025 H) than behind (0.005 H), as if seen from above.
    s.p.Ellipse({f.x, f.y + 0.01 * s.H}, 0.17 * s.W, 0.035 * s.H, 0, Solid(Hsl(0.55, 0.6, 0.55)));
    s.p.Rect(f.x - 0.015 * s.W, f.y, f.x + 0.015 * s.W, f.y + 0.12 * s.H, Solid(Hsl(0.1, 0.1, 0.65)));
    for (int k = 0; k < 12; ++k)
        s.p.Circle({f.x + s.R(-0.1, 0.1) * s.W, f.y + s.R(0.05, 0.15) * s.H}, 0.006 * s.W,
                   Solid({0.85f, 0.95f, 1, 0.8f}));
    for (int i = 0; i < 4; ++i) { // stalls with striped roofs
        // Two stalls go on each side, at 0.05 and 0.22 W, then 0.62 and 0.79 W. The gap from 0.37
        // to 0.62 W always holds the fountain's column, whose centre lies between 0.4 and 0.6 W.
        double x = (i < 2 ? 0.05 + 0.17 * i : 0.62 + 0.17 * (i - 2)) * s.W, y = s.R(0.05, 0.2) * s.H;
        Color c = Hsl(s.R(0, 1), 0.75, 0.5);
        s.p.Rect(x, y, x + 0.15 * s.W, y + 0.1 * s.H, Solid(Hsl(0.08, 0.4, 0.4)));
        for (int k = 0; k < 5; ++k)
            s.p.Circle({x + (k + 0.5) * 0.03 * s.W, y + 0.1 * s.H}, 0.012 * s.W,
                       Solid(Hsl(s.R(0, 0.3), 0.8, 0.55)));
        for (int k = 0; k < 5; ++k)
            s.p.Fill({{x + k * 0.03 * s.W, y + 0.18 * s.H},
                      {x + (k + 1) * 0.03 * s.W, y + 0.18 * s.H},
                      {x + (k + 1) * 0.03 * s.W, y + 0.14 * s.H},
                      {x + k * 0.03 * s.W, y + 0.14 * s.H}},
                     Solid(k % 2 ? c : Color{1, 1, 1, 1}));
    }
}

// Night changes only the sky here; the houses, water and boats use the same colour ranges either
// way.
void Hillside(Scene& s) {
    CitySky(s, Night(s, 0.15));
    Water(s, 0.25 * s.H, Hsl(0.52, 0.6, 0.5), Hsl(0.58, 0.7, 0.25));
    FillBelow(s, Ridge(s, 0.85 * s.H, 0.05 * s.H, 2), s.Tex(Solid(Hsl(0.25, 0.4, 0.35)), 0.35f, 0.05));
    for (int row = 0; row < 9; ++row)
        for (int i = 0; i < 6; ++i) {
            // Odd rows shift by half a house spacing, W / 12, so that houses sit between those of
            // the row below.
            double x = (i + (row % 2) * 0.5) / 6 * s.W + s.R(-0.02, 0.02) * s.W,
                   y = (0.25 + row * 0.065) * s.H;
            double w = s.R(0.1, 0.16) * s.W, h = s.R(0.06, 0.09) * s.H;
            // Houses thin out towards the top, under a limit that peaks at 0.78 H where x is 0.4
            // W. Row 7, at 0.705 H, loses only houses more than 0.375 W from there, and row 8, at
            // 0.77 H, keeps only those within 0.05 W. A skipped house has already drawn its
            // position and size but not its colour.
            if (y > (0.78 - 0.2 * std::abs(x / s.W - 0.4)) * s.H) continue;
            Color c = Hsl(s.R(0, 1), 0.6, s.R(0.5, 0.7));
            s.p.Rect(x - w / 2, y, x + w / 2, y + h,
                     Linear({x - w / 2, 0}, Lighter(c, 0.15f), {x + w / 2, 0}, Darker(c, 0.15f)));
            s.p.Rect(x - w * 0.3, y + h * 0.4, x - w * 0.1, y + h * 0.75, Solid(Hsl(0.55, 0.3, 0.3)));
            s.p.Rect(x + w * 0.1, y + h * 0.4, x + w * 0.3, y + h * 0.75, Solid(Hsl(0.55, 0.3, 0.3)));
        }
    for (int i = 0; i < 4; ++i)
        Boat(s, {s.R(0.1, 0.9) * s.W, s.R(0.05, 0.2) * s.H}, s.R(0.1, 0.18) * s.W, Hsl(s.R(0, 1), 0.6, 0.5),
             {1, 1, 1, 1});
}

// The radius comes from the frame width alone, so the wheel stays round in any frame shape. The
// legs start at 0.28 H, just below the water's edge at 0.3 H.
void FerrisWheel(Scene& s) {
    bool night = Night(s, 0.5);
    CitySky(s, night);
    Skyline(s, 0.3, 0.25, 1, night);
    Water(s, 0.3 * s.H, night ? Hsl(0.75, 0.4, 0.3) : Hsl(0.05, 0.5, 0.6), Hsl(0.62, 0.5, 0.15));
    Vec2 c{s.R(0.4, 0.6) * s.W, 0.6 * s.H};
    double r = 0.32 * s.W;
    s.p.Capsule({c.x - 0.1 * s.W, 0.28 * s.H}, c, 0.008 * s.W, Solid({0.9f, 0.9f, 0.92f, 1}));
    s.p.Capsule({c.x + 0.1 * s.W, 0.28 * s.H}, c, 0.008 * s.W, Solid({0.9f, 0.9f, 0.92f, 1}));
    s.p.Ring(c, r, 0.006 * s.W, Solid({0.95f, 0.95f, 0.97f, 1}));
    for (int i = 0; i < 12; ++i) {
        // Spokes are 30 degrees (about 0.52) apart and the random shift is at most 0.1, so they
        // stay in order.
        double a = i * M_PI / 6 + s.R(0, 0.1);
        Vec2 e{c.x + std::cos(a) * r, c.y + std::sin(a) * r};
        s.p.Capsule(c, e, 0.003 * s.W, Solid({0.9f, 0.9f, 0.92f, 1}));
        // Cabins hang straight down from the spoke's end without turning with the angle, so they
        // are upright all round the wheel.
        s.p.Rect(e.x - 0.025 * s.W, e.y - 0.04 * s.W, e.x + 0.025 * s.W, e.y,
                 Solid(Hsl(i / 12.0, 0.75, 0.55)));
        if (night) s.p.Circle(e, 0.01 * s.W, Solid({1, 0.9f, 0.6f, 1}), 0.01 * s.W);
    }
}

void LanternAlley(Scene& s) {
    CitySky(s, true);
    // The two walls leave the alley open from 0.28 W to 0.72 W. Four floors of 0.2 H rise from
    // 0.15 H, the street's top edge. The eaves' tip depends on the side, so that it always points
    // into the alley.
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? 0.72 * s.W : -0.02 * s.W, x1 = side ? 1.02 * s.W : 0.28 * s.W;
        for (int floor = 0; floor < 4; ++floor) {
            double y = (0.15 + floor * 0.2) * s.H;
            Color wood = Hsl(0.05, 0.5, 0.22 + 0.04 * floor);
            s.p.Rect(x0, y, x1, y + 0.2 * s.H, s.Tex(Solid(wood), 0.3f, 0.02, 0.3));
            s.p.Rect(x0 + 0.05 * s.W, y + 0.05 * s.H, x1 - 0.05 * s.W, y + 0.14 * s.H,
                     Solid(Hsl(0.1, 0.8, s.R(0.45, 0.7))));
            s.p.Fill({{x0 - 0.02 * s.W, y + 0.2 * s.H},
                      {x1 + 0.02 * s.W, y + 0.2 * s.H},
                      {side ? x0 - 0.05 * s.W : x1 + 0.05 * s.W, y + 0.17 * s.H}},
                     Solid(Hsl(0.0, 0.2, 0.12)));
        }
    }
    Street(s, 0.15);
    for (int k = 0; k < 4; ++k) {
        double y = (0.45 + 0.13 * k) * s.H;
        // The cord runs 0.03 W into each wall, so it looks fastened there.
        s.p.Capsule({0.25 * s.W, y + 0.03 * s.H}, {0.75 * s.W, y + 0.03 * s.H}, 0.002 * s.W,
                    Solid({0.1f, 0.1f, 0.1f, 1}));
        for (int i = 0; i < 4; ++i) {
            // Odd rows move 0.03 W to the right so that the lanterns don't hang in straight
            // columns. The glow goes under the lantern body to leave its colours clear.
            Vec2 c{(0.3 + 0.13 * i + 0.03 * (k % 2)) * s.W, y};
            s.p.Circle(c, 0.06 * s.W, Solid({1, 0.4f, 0.2f, 0.25f}), 0.04 * s.W);
            s.p.Ellipse(c, 0.035 * s.W, 0.045 * s.W, 0,
                        Radial(c, 0.05 * s.W, Hsl(0.07, 0.95, 0.65), Hsl(0.0, 0.85, 0.4)));
            s.p.Rect(c.x - 0.02 * s.W, c.y - 0.05 * s.W, c.x + 0.02 * s.W, c.y - 0.04 * s.W,
                     Solid(Hsl(0.12, 0.8, 0.5)));
        }
    }
}

void ClockTower(Scene& s) {
    bool night = Night(s, 0.25);
    CitySky(s, night);
    for (int i = 0; i < 6; ++i)
        House(s, {(i + 0.5) / 6 * s.W, 0.2 * s.H}, 0.15 * s.W, s.R(0.2, 0.3) * s.W, Hsl(s.R(0, 1), 0.35, 0.6),
              Hsl(0.03, 0.6, 0.35), night);
    double x = s.R(0.35, 0.65) * s.W;
    Color stone = Hsl(0.1, 0.25, 0.6);
    s.p.Rect(
        x - 0.09 * s.W, 0.2 * s.H, x + 0.09 * s.W, 0.75 * s.H,
        s.Tex(Linear({x - 0.09 * s.W, 0}, Lighter(stone, 0.1f), {x + 0.09 * s.W, 0}, Darker(stone, 0.2f)),
              0.2f, 0.03));
    s.p.Fill({{x - 0.11 * s.W, 0.75 * s.H}, {x + 0.11 * s.W, 0.75 * s.H}, {x, 0.92 * s.H}},
             Solid(Hsl(0.4, 0.3, 0.35)));
    Vec2 c{x, 0.64 * s.H};
    s.p.Circle(c, 0.075 * s.W, Solid({0.97f, 0.95f, 0.88f, 1}));
    s.p.Ring(c, 0.075 * s.W, 0.006 * s.W, Solid({0.2f, 0.15f, 0.1f, 1}));
    for (int i = 0; i < 12; ++i)
        s.p.Circle({c.x + std::cos(i * M_PI / 6) * 0.06 * s.W, c.y + std::sin(i * M_PI / 6) * 0.06 * s.W},
                   0.004 * s.W, Solid({0.2f, 0.15f, 0.1f, 1}));
    // One draw sets both hands: the long one stands at three times the short one's angle, so h = 1
    // gives 1 and 3 radians.
    double h = s.R(0, 6);
    s.p.Capsule(c, {c.x + std::cos(h) * 0.035 * s.W, c.y + std::sin(h) * 0.035 * s.W}, 0.004 * s.W,
                Solid({0.1f, 0.1f, 0.1f, 1}));
    s.p.Capsule(c, {c.x + std::cos(h * 3) * 0.055 * s.W, c.y + std::sin(h * 3) * 0.055 * s.W}, 0.003 * s.W,
                Solid({0.1f, 0.1f, 0.1f, 1}));
    // Gives three windows, at 0.3, 0.39 and 0.48 H, the highest ending at 0.53 H, below the
    // clock's centre at 0.64 H.
    for (double y = 0.3; y < 0.55; y += 0.09)
        s.p.Rect(x - 0.025 * s.W, y * s.H, x + 0.025 * s.W, (y + 0.05) * s.H,
                 Solid(Hsl(0.6, 0.2, night ? 0.7 : 0.3)));
    Street(s, 0.2);
    for (int i = 0; i < 8; ++i)
        Bird(s, {s.R(0.1, 0.9) * s.W, s.R(0.75, 0.95) * s.H}, 0.02 * s.W);
}

} // namespace

void PaintCity(Scene& s, int composition) {
    // The twelve compositions in the order the catalog numbers them.
    constexpr void (*kScenes[])(Scene&) = {HarbourDusk, ShopStreet,  Bridge,       SnowRoofs,
                                           NightTowers, Canal,       Tram,         Market,
                                           Hillside,    FerrisWheel, LanternAlley, ClockTower};
    // The remainder keeps the index inside the table for any number: 13 paints ShopStreet, and a
    // negative one also lands on a valid entry after the cast. Reordering the table changes which
    // scene a given number paints.
    kScenes[static_cast<size_t>(composition) % std::size(kScenes)](s);
}

} // namespace Quiltra::Gen
