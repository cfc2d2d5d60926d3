/*
 * Paints the space and balloon scenes onto the canvas held by a Scene. A composition number
 * indexes a table of painter functions, and the chosen painter builds its picture from back to
 * front: a full background first, then distant objects, ground and foreground. Later shapes cover
 * earlier ones, so the order of calls in a painter is part of its picture. Positions are fractions
 * of s.W and s.H with y growing upward, while sizes that must keep their proportions use s.W on
 * both axes. Random picks from s.R and s.rng vary the layout within ranges chosen to fit the parts
 * together.
 */
#include "ThemeScenes.h"

#include <cmath>
#include <iterator>

namespace Quiltra::Gen {

namespace {

// Fills the whole canvas, so a painter that uses it must call it before drawing anything else. Hue
// offsets reach s.hue + 1.1, so the hue handed to Hsl can go past 1.
void Cosmos(Scene& s) {
    s.p.FillAll(s.Tex(Radial({s.R(0.2, 0.8) * s.W, s.R(0.2, 0.8) * s.H}, s.H, Hsl(s.hue + 0.7, 0.6, 0.3),
                             Hsl(s.hue + 0.65, 0.7, 0.06)),
                      0.7f, 0.15, 1.3));
    for (int i = 0; i < 5; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.2, 0.4) * s.W,
                   s.Tex(Solid(Hsl(s.hue + s.R(0.7, 1.1), 0.8, 0.5, 0.3)), 0.6f, 0.06), 0.25 * s.W);
    for (int i = 0; i < 160; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.002, 0.007) * s.W,
                   Solid(Hsl(s.R(0.1, 0.6), 0.5, 0.9, s.R(0.5, 1))));
    for (int i = 0; i < 5; ++i)
        s.p.Fill(StarPolygon({s.R(0.05, 0.95) * s.W, s.R(0.05, 0.95) * s.H}, 0.03 * s.W, 4, 0.25, 0),
                 Solid({1, 1, 0.85f, 1}));
}

// Draws one half of a tilted ring, so that a planet can be painted between two calls. The ellipse
// is four times as wide as it is high: r = 100 gives rx = 180 and ry = 45.
void Rings(Scene& s, Vec2 c, double r, bool front) {
    double rx = r * 1.8, ry = r * 0.45;
    s.p.FillDistance(
        {c.x - rx * 1.1, c.y - ry * 1.2}, {c.x + rx * 1.1, c.y + ry * 1.2},
        [&](Vec2 q) {
            // Zero on the ellipse, negative inside it and positive outside. Multiplying by ry
            // turns the ratio back into canvas units along the short axis.
            double d = (std::hypot((q.x - c.x) / rx, (q.y - c.y) / ry) - 1) * ry;
            // The max intersects two regions, since a point counts as inside only when both terms
            // are negative. The first keeps a band around the ellipse, 6.3 units to either side at
            // its lowest point for ry = 45; the second keeps the lower half when front is true and
            // the upper half otherwise.
            return std::max(std::abs(d) - ry * 0.14, front ? q.y - c.y : c.y - q.y);
        },
        s.Tex(Solid(Hsl(s.hue + 0.1, 0.6, 0.75, 0.85)), 0.3f, 0.01, 6));
}

// Layers a pale halo, the ocean disc, land patches and clouds. The centre may lie off the canvas,
// which is how callers get a curved horizon instead of a full globe.
void Earth(Scene& s, Vec2 c, double r) {
    s.p.Circle(c, r * 1.05, Solid({0.5f, 0.7f, 1, 0.35f}), r * 0.08);
    s.p.Circle(
        c, r,
        s.Tex(Linear({c.x - r, c.y + r}, Hsl(0.58, 0.7, 0.55), {c.x + r, c.y - r}, Hsl(0.62, 0.7, 0.2)), 0.2f,
              0.05));
    for (int i = 0; i < 7; ++i) {
        Vec2 q{c.x + s.R(-0.7, 0.7) * r, c.y + s.R(-0.7, 0.7) * r};
        double rr = s.R(0.1, 0.3) * r;
        s.p.FillDistance(
            {q.x - rr, q.y - rr}, {q.x + rr, q.y + rr},
            [&](Vec2 p) {
                // Intersects the land patch with the globe. A patch centre can be about 0.99r away
                // and its radius up to 0.3r, so without the second term land would stick out past
                // the disc.
                return std::max(std::hypot(p.x - q.x, p.y - q.y) - rr, std::hypot(p.x - c.x, p.y - c.y) - r);
            },
            s.Tex(Solid(Hsl(0.28 + s.R(-0.1, 0.05), 0.5, 0.4)), 0.4f, 0.02));
    }
    for (int i = 0; i < 6; ++i) {
        Vec2 q{c.x + s.R(-0.8, 0.8) * r, c.y + s.R(-0.8, 0.8) * r};
        // Picks from the square's corners can lie 1.13r out, so those are dropped and fewer than
        // six clouds may appear. A kept cloud reaches at most 0.85r + 0.2r = 1.05r, the radius of
        // the halo.
        if (std::hypot(q.x - c.x, q.y - c.y) < r * 0.85)
            s.p.Ellipse(q, r * 0.2, r * 0.05, s.R(-0.3, 0.3), Solid({1, 1, 1, 0.6f}));
    }
}

void RingedPlanet(Scene& s) {
    Cosmos(s);
    Vec2 c{s.R(0.35, 0.65) * s.W, s.R(0.4, 0.6) * s.H};
    double r = s.R(0.22, 0.28) * s.W;
    // The far half of the ring goes down before the planet and the near half after it, so the ring
    // seems to pass around the body. Swapping these calls breaks that illusion.
    Rings(s, c, r, false);
    Planet(s, c, r, Hsl(s.hue + 0.05, 0.65, 0.55));
    Rings(s, c, r, true);
    // The small planets sit at 1/6, 1/2 and 5/6 of the height, which spreads them out vertically.
    // They come last, so the middle one can overlap the large planet.
    for (int i = 0; i < 3; ++i)
        Planet(s, {s.R(0.1, 0.9) * s.W, (i + 0.5) / 3 * s.H}, s.R(0.04, 0.08) * s.W,
               Hsl(s.hue + s.R(0.3, 0.7), 0.6, 0.6));
}

void Astronaut(Scene& s) {
    Cosmos(s);
    // The centre is below the canvas and the radius is 0.95 W, so only a cap rising to 0.4 W
    // shows.
    Earth(s, {s.W * 0.5, -0.55 * s.W}, 0.95 * s.W);
    Vec2 c{s.R(0.35, 0.65) * s.W, s.R(0.55, 0.65) * s.H};
    // Every body part is a multiple of r, so this one value scales the figure. t swings the arms
    // in opposite directions: at 0.4 the left hand is 0.6r above c.y and the right hand 0.7r below
    // it.
    double r = 0.14 * s.W, t = s.R(-0.4, 0.4);
    Color suit{0.93f, 0.93f, 0.95f, 1};
    s.p.Rect(c.x - r * 0.9, c.y - r * 0.6, c.x - r * 0.5, c.y + r * 0.6, Solid(Hsl(0.6, 0.1, 0.6)));
    s.p.Capsule({c.x - r * 0.6, c.y - r * 0.3}, {c.x - r * 1.5, c.y + r * (0.2 + t)}, r * 0.22, Solid(suit));
    s.p.Capsule({c.x + r * 0.6, c.y - r * 0.3}, {c.x + r * 1.5, c.y - r * (0.3 + t)}, r * 0.22, Solid(suit));
    s.p.Capsule({c.x - r * 0.3, c.y - r * 0.9}, {c.x - r * 0.6, c.y - r * 2}, r * 0.25, Solid(suit));
    s.p.Capsule({c.x + r * 0.3, c.y - r * 0.9}, {c.x + r * 0.7, c.y - r * 1.9}, r * 0.25, Solid(suit));
    s.p.Ellipse({c.x, c.y - r * 0.3}, r * 0.75, r * 0.85, 0,
                Linear({c.x - r, 0}, suit, {c.x + r, 0}, Hsl(0.6, 0.1, 0.7)));
    s.p.Rect(c.x - r * 0.35, c.y - r * 0.5, c.x + r * 0.35, c.y - r * 0.1, Solid(Hsl(0.6, 0.3, 0.5)));
    // Three buttons at -0.2r, 0 and +0.2r. Dividing by 3.0 keeps the hues at 0, 1/3 and 2/3;
    // integer division would make them all 0.
    for (int i = 0; i < 3; ++i)
        s.p.Circle({c.x - r * 0.2 + i * r * 0.2, c.y - r * 0.3}, r * 0.06, Solid(Hsl(i / 3.0, 0.9, 0.55)));
    // The helmet follows the torso so that it covers the neck area, and the smaller visor disc
    // then leaves a rim of 0.15r in the suit colour.
    s.p.Circle({c.x, c.y + r * 0.75}, r * 0.6, Solid(suit));
    s.p.Circle({c.x, c.y + r * 0.75}, r * 0.45,
               Linear({c.x - r * 0.4, c.y + r}, Hsl(0.1, 0.9, 0.7), {c.x + r * 0.4, c.y + r * 0.4},
                      Hsl(0.65, 0.6, 0.2)));
}

void Rocket(Scene& s) {
    Cosmos(s);
    // y is the bottom of the hull, with the flame below it and the nose above. Its upper limit of
    // 0.5 H puts the nose tip at 0.98 H, still on the canvas. The smoke is painted between flame
    // and hull, so it hides the flame's lower end but not the rocket.
    double x = s.R(0.4, 0.6) * s.W, y = s.R(0.35, 0.5) * s.H, w = 0.08 * s.W;
    s.p.Fill({{x - w * 0.6, y - 0.05 * s.H},
              {x + w * 0.6, y - 0.05 * s.H},
              {x + w * 1.5, y - 0.45 * s.H},
              {x - w * 1.5, y - 0.45 * s.H}},
             s.Tex(Linear({0, y}, Hsl(0.12, 1, 0.75), {0, y - 0.4 * s.H}, Hsl(0.03, 1, 0.5, 0.3)), 0.4f, 0.03,
                   0.3));
    for (int i = 0; i < 30; ++i)
        Cloud(s, {s.R(-0.1, 1.1) * s.W, s.R(0, 0.18) * s.H}, s.R(0.15, 0.3) * s.W,
              Hsl(0.08, 0.3, s.R(0.6, 0.9)));
    s.p.Rect(x - w, y, x + w, y + 0.35 * s.H,
             Linear({x - w, 0}, {0.95f, 0.95f, 0.97f, 1}, {x + w, 0}, {0.65f, 0.67f, 0.72f, 1}));
    s.p.Fill({{x - w, y + 0.35 * s.H}, {x + w, y + 0.35 * s.H}, {x, y + 0.48 * s.H}},
             Solid(Hsl(0.0, 0.75, 0.5)));
    s.p.Fill({{x - w, y}, {x - w * 2, y - 0.03 * s.H}, {x - w, y + 0.12 * s.H}}, Solid(Hsl(0.0, 0.75, 0.45)));
    s.p.Fill({{x + w, y}, {x + w * 2, y - 0.03 * s.H}, {x + w, y + 0.12 * s.H}}, Solid(Hsl(0.0, 0.75, 0.45)));
    s.p.Circle({x, y + 0.25 * s.H}, w * 0.5, Solid(Hsl(0.55, 0.6, 0.55)));
    // The tower stands on a random side. Its nearest edge is 0.2 W - 0.03 W = 0.17 W from the
    // rocket's axis, just beyond the fin tips at 2w = 0.16 W, so a smaller offset could make them
    // overlap.
    double tx = x + s.R(0.2, 0.3) * s.W * (s.rng.Chance(0.5) ? 1 : -1);
    for (double ty = 0.1; ty < 0.7; ty += 0.05)
        s.p.Rect(tx - 0.03 * s.W, ty * s.H, tx + 0.03 * s.W, ty * s.H + 0.008 * s.H,
                 Solid(Hsl(0.0, 0.3, 0.3)));
    s.p.Rect(tx - 0.03 * s.W, 0.1 * s.H, tx - 0.02 * s.W, 0.7 * s.H, Solid(Hsl(0.0, 0.3, 0.3)));
    s.p.Rect(tx + 0.02 * s.W, 0.1 * s.H, tx + 0.03 * s.W, 0.7 * s.H, Solid(Hsl(0.0, 0.3, 0.3)));
}

void MoonSurface(Scene& s) {
    Cosmos(s);
    Earth(s, {s.R(0.3, 0.7) * s.W, 0.75 * s.H}, 0.18 * s.W);
    Hill ground = Ridge(s, 0.38 * s.H, 0.04 * s.H, 3);
    FillBelow(s, ground,
              s.Tex(Linear({0, 0.4 * s.H}, Hsl(0.1, 0.05, 0.7), {0, 0}, Hsl(0.1, 0.05, 0.3)), 0.4f, 0.05));
    for (int i = 0; i < 14; ++i) {
        Vec2 c{s.R(0, 1) * s.W, s.R(0.02, 0.33) * s.H};
        // Craters lower on the canvas are nearer the viewer and so larger: the factor is 1.28 at
        // 0.02 H and 0.97 at 0.33 H.
        double r = s.R(0.03, 0.09) * s.W * (1.3 - c.y / s.H);
        s.p.Ellipse(c, r, r * 0.35, 0, Solid(Hsl(0.1, 0.05, 0.28)));
        // The lighter floor is smaller and shifted down, which leaves a dark rim 0.15r thick at
        // the top but only 0.05r at the bottom, so the crater looks hollow.
        s.p.Ellipse({c.x, c.y - r * 0.05}, r * 0.85, r * 0.25, 0, Solid(Hsl(0.1, 0.05, 0.45)));
    }
    double fx = s.R(0.2, 0.8) * s.W; // a flag
    s.p.Rect(fx, 0.25 * s.H, fx + 0.005 * s.W, 0.42 * s.H, Solid({0.8f, 0.8f, 0.8f, 1}));
    s.p.Rect(fx, 0.36 * s.H, fx + 0.1 * s.W, 0.42 * s.H, Solid(Hsl(s.hue, 0.7, 0.5)));
}

void Galaxy(Scene& s) {
    Cosmos(s);
    Vec2 c{s.R(0.4, 0.6) * s.W, s.R(0.4, 0.6) * s.H};
    double turn = s.R(0, 6);
    for (int arm = 0; arm < 3; ++arm)
        for (int i = 0; i < 220; ++i) {
            // The arms start a third of a turn apart. As t goes from 0 towards 1 the angle
            // advances by up to 5 radians, about 0.8 of a turn, while the radius grows from 0.03 W
            // to nearly 0.58 W, which winds the dots into a spiral.
            double t = i / 220.0, a = turn + arm * 2 * M_PI / 3 + t * 5, r = 0.03 * s.W + t * 0.55 * s.W;
            Vec2 q{c.x + std::cos(a) * r + s.R(-0.04, 0.04) * s.W,
                   c.y + std::sin(a) * r * 0.8 + s.R(-0.04, 0.04) * s.W};
            s.p.Circle(q, s.R(0.003, 0.012) * s.W, Solid(Hsl(s.hue + 0.6 + t * 0.3, 0.7, 0.7, 0.7)));
        }
    // The core goes over the inner ends of the arms and hides where they start.
    s.p.Circle(c, 0.12 * s.W, Solid({1, 0.95f, 0.8f, 0.6f}), 0.12 * s.W);
}

void Comet(Scene& s) {
    NightSky(s, Hsl(0.68, 0.6, 0.08), Hsl(0.62, 0.5, 0.3), 120);
    Vec2 head{s.R(0.6, 0.85) * s.W, s.R(0.7, 0.85) * s.H};
    // The tail is a chain of overlapping discs running left and slightly up from the head. Radius
    // grows from 0.03 W to 0.087 W while opacity falls from 0.2 to 0.01, so it widens and fades.
    // It ends 0.57 W from the head, whose x is at least 0.6 W, so the last centre stays on the
    // canvas.
    for (int i = 0; i < 20; ++i) {
        double t = i / 20.0;
        s.p.Circle({head.x - t * 0.6 * s.W, head.y + t * 0.15 * s.H}, 0.03 * s.W * (1 + t * 2),
                   Solid(Hsl(0.55, 0.6, 0.85, 0.2 * (1 - t))), 0.03 * s.W);
    }
    s.p.Circle(head, 0.02 * s.W, Solid({1, 1, 0.95f, 1}), 0.01 * s.W);
    Hill m = Peaks(s, 0.3 * s.H, 0.3 * s.H, 5);
    FillBelow(s, m,
              s.Tex(Linear({0, 0.6 * s.H}, Hsl(0.65, 0.3, 0.3), {0, 0.3 * s.H}, Hsl(0.65, 0.3, 0.1)), 0.4f,
                    0.05, 0.5));
    Water(s, 0.3 * s.H, Hsl(0.62, 0.4, 0.3), Hsl(0.68, 0.5, 0.08));
    for (int i = 0; i < 5; ++i)
        Pine(s, {s.R(0, 1) * s.W, s.R(0.02, 0.1) * s.H}, s.R(0.12, 0.2) * s.W, Hsl(0.45, 0.3, 0.1));
}

void Station(Scene& s) {
    Cosmos(s);
    Earth(s, {s.R(0.2, 0.8) * s.W, -0.3 * s.W}, 0.7 * s.W);
    Vec2 c{s.R(0.4, 0.6) * s.W, s.R(0.55, 0.7) * s.H};
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 2; ++k) {
            // Panel centres lie 0.12 W and 0.29 W from the middle. With a half width of 0.07 W
            // they cover 0.05 to 0.19 W and 0.22 to 0.36 W, leaving a gap that the beam drawn
            // afterwards bridges.
            double x = c.x + side * (0.12 + 0.17 * k) * s.W;
            s.p.Rect(x - 0.07 * s.W, c.y - 0.12 * s.H, x + 0.07 * s.W, c.y + 0.12 * s.H,
                     Solid(Hsl(0.62, 0.6, 0.3)));
            for (int i = 0; i < 6; ++i)
                s.p.Rect(x - 0.07 * s.W, c.y - 0.12 * s.H + i * 0.04 * s.H, x + 0.07 * s.W,
                         c.y - 0.118 * s.H + i * 0.04 * s.H, Solid(Hsl(0.6, 0.3, 0.6)));
        }
    s.p.Rect(c.x - 0.35 * s.W, c.y - 0.006 * s.H, c.x + 0.35 * s.W, c.y + 0.006 * s.H,
             Solid({0.8f, 0.8f, 0.8f, 1}));
    // The modules share one horizontal gradient across their full width, which makes the stack
    // read as a single lit cylinder.
    for (int k = 0; k < 3; ++k)
        s.p.Capsule({c.x, c.y - 0.1 * s.H + k * 0.08 * s.H}, {c.x, c.y - 0.05 * s.H + k * 0.08 * s.H},
                    0.04 * s.W,
                    Linear({c.x - 0.04 * s.W, 0}, {0.95f, 0.95f, 0.95f, 1}, {c.x + 0.04 * s.W, 0},
                           {0.6f, 0.6f, 0.65f, 1}));
}

void Nebula(Scene& s) {
    Cosmos(s);
    for (int i = 0; i < 7; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.15, 0.3) * s.W,
                   s.Tex(Solid(Hsl(s.hue + s.R(0, 0.4), 0.9, 0.55, 0.35)), 0.9f, 0.04), 0.15 * s.W);
    // A tight star cluster: the scatter uses s.W on both axes, so it fills a square whatever the
    // canvas proportions.
    Vec2 c{s.R(0.3, 0.7) * s.W, s.R(0.3, 0.7) * s.H};
    for (int i = 0; i < 40; ++i)
        s.p.Circle({c.x + s.R(-0.15, 0.15) * s.W, c.y + s.R(-0.15, 0.15) * s.W}, s.R(0.004, 0.01) * s.W,
                   Solid({0.9f, 0.95f, 1, 1}));
}

void AlienWorld(Scene& s) {
    Sky(s, Hsl(s.hue + 0.8, 0.6, 0.3), Hsl(s.hue + 0.95, 0.7, 0.6), 0.4f);
    Sun(s, {s.R(0.2, 0.45) * s.W, 0.75 * s.H}, 0.08 * s.W, Hsl(0.1, 0.9, 0.6));
    Sun(s, {s.R(0.6, 0.85) * s.W, 0.85 * s.H}, 0.05 * s.W, Hsl(0.55, 0.9, 0.7));
    Planet(s, {s.R(0.2, 0.8) * s.W, 0.62 * s.H}, 0.15 * s.W, Hsl(s.hue + 0.3, 0.5, 0.6));
    // Ridges go from far to near because FillBelow fills down from its ridge. Base heights fall
    // through 0.45, 0.32 and 0.19 H and lightness through 0.35, 0.29 and 0.23; in reverse order
    // the highest one would cover the others.
    for (int k = 0; k < 3; ++k)
        FillBelow(s, Ridge(s, (0.45 - 0.13 * k) * s.H, 0.05 * s.H, 3),
                  s.Tex(Solid(Hsl(s.hue + 0.75 + 0.05 * k, 0.5, 0.35 - 0.06 * k)), 0.4f, 0.05));
    for (int i = 0; i < 6; ++i) {
        double x = s.R(0.05, 0.95) * s.W, h = s.R(0.15, 0.35) * s.H, y = s.R(0.05, 0.3) * s.H;
        s.p.Fill({{x - 0.04 * s.W, y}, {x + 0.04 * s.W, y}, {x + 0.01 * s.W, y + h}},
                 s.Tex(Solid(Hsl(s.hue + 0.6, 0.4, 0.5)), 0.3f, 0.02));
        s.p.Circle({x + 0.01 * s.W, y + h}, 0.02 * s.W, Solid(Hsl(0.4, 0.9, 0.6)), 0.01 * s.W);
    }
}

void Asteroids(Scene& s) {
    Cosmos(s);
    Planet(s, {s.R(0.6, 0.9) * s.W, s.R(0.7, 0.9) * s.H}, 0.18 * s.W, Hsl(s.hue + 0.1, 0.6, 0.55));
    for (int i = 0; i < 22; ++i) {
        Vec2 c{s.R(0, 1) * s.W, s.R(0, 1) * s.H};
        double r = s.R(0.02, 0.09) * s.W;
        Polygon rock;
        // Nine corners at steps of 40 degrees, each pushed to between 0.7 and 1.1 of r. The angle
        // only increases and the radius stays positive, so the outline is jagged but never crosses
        // itself.
        for (int k = 0; k < 9; ++k) {
            double a = k * 2 * M_PI / 9;
            double rr = r * s.R(0.7, 1.1);
            rock.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
        }
        s.p.Fill(rock, s.Tex(Linear({c.x - r, c.y + r}, Hsl(0.08, 0.15, 0.6), {c.x + r, c.y - r},
                                    Hsl(0.08, 0.15, 0.18)),
                             0.4f, 0.01));
    }
}

void SolarSystem(Scene& s) {
    Cosmos(s);
    // The sun's centre is off the left edge, and its radius of 0.45 W brings the visible rim to
    // 0.25 W.
    Vec2 sun{-0.2 * s.W, s.R(0.3, 0.7) * s.H};
    s.p.Circle(sun, 0.45 * s.W, Radial(sun, 0.45 * s.W, Hsl(0.14, 1, 0.7), Hsl(0.06, 1, 0.5)));
    for (int i = 0; i < 6; ++i) {
        // Orbits start at 0.55 W, outside the sun, and are 0.17 W apart. Two planets of the
        // largest radius need 0.16 W, so widening the size range would let neighbours touch. The
        // small angle keeps planets on the side of the sun that faces the canvas.
        double r = (0.55 + i * 0.17) * s.W, a = s.R(-0.5, 0.5);
        s.p.Ring(sun, r, 0.0015 * s.W, Solid({1, 1, 1, 0.3f}));
        Planet(s, {sun.x + std::cos(a) * r, sun.y + std::sin(a) * r}, s.R(0.03, 0.08) * s.W,
               Hsl(s.R(0, 1), 0.6, 0.55));
    }
}

void Satellite(Scene& s) {
    Cosmos(s);
    Earth(s, {s.R(0.35, 0.65) * s.W, s.R(0.3, 0.45) * s.H}, 0.42 * s.W);
    Vec2 c{s.R(0.2, 0.8) * s.W, 0.82 * s.H};
    s.p.Rect(c.x - 0.04 * s.W, c.y - 0.03 * s.W, c.x + 0.04 * s.W, c.y + 0.03 * s.W,
             Solid(Hsl(0.12, 0.8, 0.55)));
    for (int side = -1; side <= 1; side += 2)
        s.p.Rect(c.x + side * 0.05 * s.W, c.y - 0.02 * s.W, c.x + side * 0.2 * s.W, c.y + 0.02 * s.W,
                 Solid(Hsl(0.62, 0.6, 0.35)));
    s.p.Ellipse({c.x, c.y + 0.05 * s.W}, 0.04 * s.W, 0.015 * s.W, 0, Solid({0.9f, 0.9f, 0.9f, 1}));
}

// Balloon scenes: skies full of balloons over varied grounds.
void BalloonSky(Scene& s, bool dusk) {
    // Lays down the backdrop, so it has to precede ground and balloons. Its clouds reach down to
    // 0.3 H and rely on the caller's ground to cover the low ones.
    Sky(s, dusk ? Hsl(0.7, 0.5, 0.4) : Hsl(0.58, 0.7, 0.55),
        dusk ? Hsl(0.06, 0.9, 0.7) : Hsl(0.55, 0.6, 0.88), 0.3f);
    for (int i = 0; i < 4; ++i)
        Cloud(s, {s.R(0, 1) * s.W, s.R(0.3, 0.95) * s.H}, s.R(0.2, 0.4) * s.W,
              dusk ? Hsl(0.95, 0.5, 0.8) : Color{1, 1, 1, 0.9f});
}

void Flock(Scene& s, int n, double y0, double y1, double r0, double r1) {
    // Splits the width into n slots and puts one balloon in the middle 60 percent of each, which
    // avoids clumps without a regular grid. With n = 5, balloon 2 lands between 0.44 W and 0.56 W.
    // y0 and y1 are fractions of the height, r0 and r1 of the width; n = 0 draws nothing.
    for (int i = 0; i < n; ++i)
        Balloon(s, {(i + s.R(0.2, 0.8)) / n * s.W, s.R(y0, y1) * s.H}, s.R(r0, r1) * s.W);
}

void BalloonValley(Scene& s) {
    BalloonSky(s, false);
    // Three ridges from far to near, each lower and darker than the one before, so that nearer
    // hills overlap farther ones.
    for (int k = 0; k < 3; ++k)
        FillBelow(s, Ridge(s, (0.35 - 0.1 * k) * s.H, 0.06 * s.H, 3),
                  s.Tex(Solid(Hsl(0.28 + 0.03 * k, 0.45, 0.5 - 0.08 * k)), 0.35f, 0.05));
    Flock(s, 6, 0.4, 0.9, 0.05, 0.12);
}

void BalloonCity(Scene& s) {
    BalloonSky(s, s.rng.Chance(0.5));
    for (int i = 0; i < 7; ++i)
        House(s, {(i + 0.5) / 7 * s.W, s.R(0.0, 0.08) * s.H}, 0.13 * s.W, s.R(0.12, 0.25) * s.W,
              Hsl(s.R(0, 1), 0.4, 0.65), Hsl(0.03, 0.6, 0.4), false);
    Flock(s, 5, 0.45, 0.9, 0.06, 0.12);
}

void BigBalloon(Scene& s) {
    BalloonSky(s, false);
    FillBelow(s, Ridge(s, 0.15 * s.H, 0.04 * s.H, 2), s.Tex(Solid(Hsl(0.3, 0.45, 0.4)), 0.35f, 0.05));
    // The small balloons come before the large one so that they stay behind it and look distant.
    Flock(s, 3, 0.2, 0.4, 0.03, 0.05);
    Balloon(s, {s.R(0.4, 0.6) * s.W, 0.62 * s.H}, 0.33 * s.W);
}

void PartyBunch(Scene& s) {
    s.p.FillAll(
        s.Tex(Linear({0, s.H}, Hsl(s.hue, 0.5, 0.8), {0, 0}, Hsl(s.hue + 0.15, 0.5, 0.6)), 0.25f, 0.1));
    Vec2 knot{s.R(0.4, 0.6) * s.W, 0.12 * s.H};
    for (int i = 0; i < 14; ++i) {
        Vec2 c{s.R(0.1, 0.9) * s.W, s.R(0.45, 0.92) * s.H};
        // The string is drawn before its own balloon, which hides the upper end. Strings of later
        // balloons still pass over earlier ones, giving the bunch depth.
        s.p.Capsule(knot, c, 0.002 * s.W, Solid({0.3f, 0.3f, 0.3f, 1}));
        // Picked once and kept, because highlight and shade below must share the hue.
        Color col = Hsl(s.R(0, 1), 0.85, 0.55);
        double r = s.R(0.08, 0.12) * s.W;
        s.p.Ellipse(c, r, r * 1.2, 0,
                    Radial({c.x - r * 0.3, c.y + r * 0.4}, r * 1.4, Lighter(col, 0.5f), Darker(col, 0.15f)));
    }
    for (int i = 0; i < 60; ++i) {
        Vec2 c{s.R(0, 1) * s.W, s.R(0, 1) * s.H};
        s.p.Rect(c.x, c.y, c.x + 0.012 * s.W, c.y + 0.006 * s.W, Solid(Hsl(s.R(0, 1), 0.8, 0.6)));
    }
}

void LaunchField(Scene& s) {
    BalloonSky(s, true);
    FillBelow(s, Ridge(s, 0.3 * s.H, 0.02 * s.H, 2),
              s.Tex(Linear({0, 0.3 * s.H}, Hsl(0.25, 0.5, 0.5), {0, 0}, Hsl(0.28, 0.5, 0.25)), 0.35f, 0.05));
    Flock(s, 4, 0.55, 0.9, 0.04, 0.08);
    // Balloons about to lift off, at fixed thirds of the width and low over the field, painted
    // after the flock so they stand in front of it.
    for (int i = 0; i < 3; ++i)
        Balloon(s, {(i + 0.5) / 3 * s.W, 0.38 * s.H}, 0.11 * s.W);
    for (int i = 0; i < 25; ++i) {
        Vec2 c{s.R(0, 1) * s.W, s.R(0.02, 0.2) * s.H};
        s.p.Capsule(c, {c.x, c.y + 0.03 * s.W}, 0.008 * s.W, Solid(Hsl(s.R(0, 1), 0.6, 0.45)));
        // The head spans 0.032 to 0.048 W above c and the rounded body ends at 0.038 W, so the two
        // overlap without a gap.
        s.p.Circle({c.x, c.y + 0.04 * s.W}, 0.008 * s.W, Solid(Hsl(0.08, 0.4, 0.6)));
    }
}

void BalloonSea(Scene& s) {
    BalloonSky(s, false);
    Water(s, 0.35 * s.H, Hsl(0.5, 0.6, 0.6), Hsl(0.58, 0.7, 0.3));
    for (int i = 0; i < 3; ++i) {
        double x = s.R(0, 1) * s.W;
        // Islands are centred on the waterline and must follow Water, which would otherwise paint
        // over their lower halves.
        s.p.Ellipse({x, 0.35 * s.H}, 0.12 * s.W, 0.04 * s.H, 0,
                    s.Tex(Solid(Hsl(0.3, 0.4, 0.35)), 0.3f, 0.02));
    }
    Flock(s, 5, 0.45, 0.9, 0.05, 0.11);
    Boat(s, {s.R(0.2, 0.8) * s.W, 0.15 * s.H}, 0.2 * s.W, Hsl(0.0, 0.6, 0.5), {1, 1, 1, 1});
}

void SunsetSilhouettes(Scene& s) {
    Sky(s, Hsl(0.75, 0.5, 0.35), Hsl(0.07, 0.95, 0.65), 0.35f);
    Sun(s, {s.R(0.3, 0.7) * s.W, 0.35 * s.H}, 0.15 * s.W, Hsl(0.1, 0.95, 0.65));
    FillBelow(s, Ridge(s, 0.2 * s.H, 0.05 * s.H, 3), s.Tex(Solid(Hsl(0.7, 0.4, 0.15)), 0.3f, 0.05));
    Flock(s, 6, 0.3, 0.9, 0.04, 0.12);
}

void SnowPeaks(Scene& s) {
    BalloonSky(s, false);
    Hill m = Peaks(s, 0.15 * s.H, 0.45 * s.H, 6);
    // The gradient runs over the same range as the Peaks call, 0.15 H to 0.15 + 0.45 = 0.6 H, so
    // the white sits at the summits. Change both together.
    FillBelow(s, m,
              s.Tex(Linear({0, 0.6 * s.H}, {0.95f, 0.96f, 1, 1}, {0, 0.15 * s.H}, Hsl(0.6, 0.2, 0.5)), 0.35f,
                    0.04, 0.6));
    Flock(s, 5, 0.55, 0.92, 0.05, 0.1);
}

void NightGlow(Scene& s) {
    Cosmos(s);
    for (int i = 0; i < 5; ++i)
        Cloud(s, {s.R(0, 1) * s.W, s.R(0.3, 0.95) * s.H}, s.R(0.2, 0.4) * s.W,
              Hsl(0.7, 0.3, s.R(0.25, 0.45)));
    FillBelow(s, Ridge(s, 0.2 * s.H, 0.03 * s.H, 2),
              s.Tex(Linear({0, 0.22 * s.H}, Hsl(0.35, 0.3, 0.25), {0, 0}, Hsl(0.4, 0.3, 0.1)), 0.4f, 0.04));
    Tufts(s, 0, 0.2, 60, Hsl(0.3, 0.4, 0.35));
    for (int i = 0; i < 14; ++i) { // lanterns of the people watching, each with its glow
        Vec2 c{s.R(0, 1) * s.W, s.R(0.02, 0.17) * s.H};
        s.p.Circle(c, 0.04 * s.W, Solid({1, 0.75f, 0.35f, 0.25f}), 0.03 * s.W);
        s.p.Circle(c, 0.008 * s.W, Solid(Hsl(s.R(0.05, 0.15), 0.9, 0.7)));
    }
    for (int i = 0; i < 6; ++i) {
        // Placed here and not through Flock because halo, balloon and flame need the same centre
        // and radius. The halo of 2r goes first so that it shows only around the balloon, and the
        // flame hangs 1.5r below the centre.
        Vec2 c{(i + 0.5) / 6 * s.W, s.R(0.28, 0.75) * s.H};
        double r = s.R(0.06, 0.1) * s.W;
        s.p.Circle(c, r * 2, Solid({1, 0.7f, 0.3f, 0.2f}), r);
        Balloon(s, c, r);
        s.p.Circle({c.x, c.y - r * 1.5}, r * 0.15, Solid({1, 0.9f, 0.5f, 1}), r * 0.1);
    }
}

void BalloonArch(Scene& s) {
    s.p.FillAll(s.Tex(Linear({0, s.H}, Hsl(0.55, 0.5, 0.8), {0, 0}, Hsl(0.3, 0.4, 0.6)), 0.3f, 0.1));
    s.p.Rect(-0.1 * s.W, -0.1 * s.H, 1.1 * s.W, 0.15 * s.H, s.Tex(Solid(Hsl(0.3, 0.45, 0.45)), 0.35f, 0.04));
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i <= 30; ++i) {
            // Thirty steps of 6 degrees, with i = 30 included so that both feet get a ball.
            // Neighbouring centres are at most about 0.067 W apart, less than the 0.1 W ball
            // diameter, so the row has no gaps. The second row runs 0.09 W further in.
            double a = M_PI * i / 30, r = (0.4 - 0.09 * k) * s.W;
            Color c = Hsl(s.hue + (i % 5) * 0.2, 0.8, 0.58);
            s.p.Circle({s.W / 2 + std::cos(a) * r, 0.12 * s.H + std::sin(a) * r * 1.6}, 0.05 * s.W,
                       Radial({s.W / 2 + std::cos(a) * r - 0.015 * s.W,
                               0.12 * s.H + std::sin(a) * r * 1.6 + 0.015 * s.W},
                              0.06 * s.W, Lighter(c, 0.4f), c));
        }
    Flock(s, 3, 0.75, 0.95, 0.03, 0.05);
}

void BalloonLavender(Scene& s) {
    BalloonSky(s, true);
    for (int i = 0; i < 12; ++i) {
        // Field strips in perspective. At the bottom they span -W to 2W, and at 0.4 H their
        // distance from the centre line shrinks to 5 percent: strip 6 goes from 0.5-0.75 W to
        // 0.5-0.5125 W. The right edge uses the formula of the next strip's left edge, so strips
        // meet exactly.
        double x0 = (i / 12.0 - 0.5) * 3 * s.W + s.W / 2, x1 = ((i + 1) / 12.0 - 0.5) * 3 * s.W + s.W / 2;
        s.p.Fill({{x0, -0.05 * s.H},
                  {x1, -0.05 * s.H},
                  {s.W / 2 + (x1 - s.W / 2) * 0.05, 0.4 * s.H},
                  {s.W / 2 + (x0 - s.W / 2) * 0.05, 0.4 * s.H}},
                 s.Tex(Solid(i % 2 ? Hsl(0.76, 0.5, 0.45) : Hsl(0.3, 0.35, 0.35)), 0.35f, 0.03));
    }
    Flock(s, 4, 0.5, 0.9, 0.05, 0.11);
}

void AboveClouds(Scene& s) {
    Sky(s, Hsl(0.6, 0.7, 0.45), Hsl(0.57, 0.5, 0.8), 0.3f);
    Sun(s, {s.R(0.2, 0.8) * s.W, 0.85 * s.H}, 0.07 * s.W, Hsl(0.13, 0.9, 0.75));
    // Six clouds per row are divided by 5 and shifted by -0.1 W, so their centres range from -0.1
    // W to 1.1 W and the bank runs past both sides of the canvas.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 6; ++i)
            Cloud(s, {(i + s.R(0, 1)) / 5 * s.W - 0.1 * s.W, (0.05 + 0.1 * row) * s.H}, s.R(0.3, 0.5) * s.W,
                  Hsl(0.6, 0.2, 0.98 - 0.05 * row));
    Flock(s, 5, 0.45, 0.85, 0.05, 0.1);
}

} // namespace

void PaintSpace(Scene& s, int composition) {
    // The twelve compositions in the order the catalog numbers them.
    constexpr void (*kScenes[])(Scene&) = {RingedPlanet, Astronaut, Rocket,      MoonSurface,
                                           Galaxy,       Comet,     Station,     Nebula,
                                           AlienWorld,   Asteroids, SolarSystem, Satellite};
    // The modulo keeps the index inside the table for any number: 12 gives RingedPlanet again. A
    // negative one wraps through size_t first, so -1 gives entry 3, not the last. Reordering
    // entries changes which picture a number stands for.
    kScenes[static_cast<size_t>(composition) % std::size(kScenes)](s);
}

void PaintBalloons(Scene& s, int composition) {
    // The twelve compositions in the order the catalog numbers them.
    constexpr void (*kScenes[])(Scene&) = {BalloonValley, BalloonCity, BigBalloon,        PartyBunch,
                                           LaunchField,   BalloonSea,  SunsetSilhouettes, SnowPeaks,
                                           NightGlow,     BalloonArch, BalloonLavender,   AboveClouds};
    // Wraps like PaintSpace. Adding an entry also moves the wrap point, so number 12 would then
    // select the new scene instead of BalloonValley.
    kScenes[static_cast<size_t>(composition) % std::size(kScenes)](s);
}

} // namespace Quiltra::Gen
