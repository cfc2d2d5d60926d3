/*
 * Paints two families of decorative pictures: twelve abstract styles and twelve mandala variants.
 * The abstract painter derives five colours from the scene hue, covers the canvas with a pale
 * gradient and runs one branch per style. The mandala painter covers the canvas with a dark radial
 * gradient and specks, picks an arrangement of places and draws a layered mandala at each. Both
 * entry points reduce the composition number to a style first, and in both families later shapes
 * cover earlier ones.
 */
#include "ThemeScenes.h"

#include <array>
#include <cmath>

namespace Quiltra::Gen {

namespace {

// Derives the colours from s.hue alone, without a random draw. Positions matter to the styles:
// entry 3 is the darkest and serves as the checkerboard's ground and the spirals' end colour,
// while 4 and 1 tint the canvas.
std::array<Color, 5> Palette(Scene& s) {
    return {Hsl(s.hue, 0.8, 0.55), Hsl(s.hue + 0.1, 0.85, 0.62), Hsl(s.hue + 0.5, 0.7, 0.45),
            Hsl(s.hue + 0.62, 0.6, 0.28), Hsl(s.hue + 0.3, 0.75, 0.6)};
}

// The bounds 0 and 4 match the five palette entries and have to change along with the array size.
Color Pick(Scene& s, const std::array<Color, 5>& pal) {
    return pal[static_cast<size_t>(s.rng.Int(0, 4))];
}

void Canvas(Scene& s, Color a, Color b) {
    s.p.FillAll(s.Tex(Linear({0, s.H}, a, {s.W, 0}, b), 0.35f, 0.12));
}

// Abstract compositions: one style each.
void Abstract(Scene& s, int style) {
    auto pal = Palette(s);
    // The pale ground stays visible wherever a style leaves gaps, for instance between halftone
    // dots.
    Canvas(s, Lighter(pal[4], 0.55f), Lighter(pal[1], 0.4f));
    switch (style) {
    case 0: // circles in circles
        for (int i = 0; i < 9; ++i) {
            Vec2 c{s.R(0, 1) * s.W, (i + 0.5) / 9 * s.H};
            double r = s.R(0.1, 0.22) * s.W;
            // Goes from the largest circle to the smallest, since the reverse order would bury the
            // inner ones. The radii are r, 0.75 r, 0.5 r and 0.25 r.
            for (int k = 4; k >= 1; --k)
                s.p.Circle(c, r * k / 4, Solid(Pick(s, pal)));
        }
        break;
    case 1: { // a grid of coloured blocks and black bars
        double x = 0;
        // Columns of random width are added until the right edge is passed, so the last one may
        // hang over it. The width is at least 0.15 W, which guarantees that the loop ends, and the
        // minimum row height does the same for the inner loop.
        while (x < s.W) {
            double w = s.R(0.15, 0.35) * s.W, y = 0;
            while (y < s.H) {
                double h = s.R(0.1, 0.3) * s.H;
                s.p.Rect(x, y, x + w, y + h,
                         s.Tex(Solid(s.rng.Chance(0.5) ? Pick(s, pal) : Color{0.95f, 0.94f, 0.9f, 1}), 0.15f,
                               0.04));
                s.p.Rect(x, y + h - 0.01 * s.W, x + w, y + h + 0.01 * s.W, Solid({0.05f, 0.05f, 0.05f, 1}));
                y += h;
            }
            s.p.Rect(x + w - 0.01 * s.W, 0, x + w + 0.01 * s.W, s.H, Solid({0.05f, 0.05f, 0.05f, 1}));
            x += w;
        }
        break;
    }
    case 2: // waves
        for (int k = 0; k < 16; ++k) {
            // Starts at 1.1 H and descends to about 0.07 H. A wave fills everything beneath its
            // line, so the higher ones must come first to leave a strip visible.
            double base = (16 - k) / 16.0 * 1.1 * s.H, ph = s.R(0, 6), amp = s.R(0.02, 0.06) * s.H;
            Color c =
                Mix(pal[static_cast<size_t>(k % 5)], pal[static_cast<size_t>((k + 2) % 5)], float(k) / 16);
            FillBelow(s,
                      Hill{-0.2 * s.W, 0.014 * s.W,
                           [&] {
                               // Samples 101 heights for the Hill. With a start of -0.2 W and a
                               // spacing of 0.014 W they reach 1.2 W, so both ends of the curve
                               // lie outside the canvas.
                               std::vector<double> y;
                               for (int i = 0; i <= 100; ++i)
                                   y.push_back(base + amp * std::sin(ph + i * 0.12 + k));
                               return y;
                           }()},
                      s.Tex(Solid(c), 0.2f, 0.05));
        }
        break;
    case 3: // low-poly triangles
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 8; ++c) {
                // Odd rows shift by half a width so that the corners meet: in row 0 the tips are
                // at c * w, exactly where the bases of row 1 begin. Starting half a width to the
                // left covers the edge, and the inverted second triangle fills the gap beside the
                // first.
                double w = s.W / 7, h = s.H / 9, x = (c - 0.5 + (r % 2) * 0.5) * w, y = r * h;
                Color col = Mix(pal[static_cast<size_t>((r + c) % 5)],
                                pal[static_cast<size_t>((r * 3 + c) % 5)], float(s.R(0, 1)));
                s.p.Fill({{x, y}, {x + w, y}, {x + w / 2, y + h}}, Solid(col));
                s.p.Fill({{x + w / 2, y + h}, {x + w * 1.5, y + h}, {x + w, y}}, Solid(Lighter(col, 0.15f)));
            }
        break;
    case 4: // Bauhaus: big quarter circles, bars and a disc
        for (int i = 0; i < 12; ++i) {
            // Splits i into three columns and four rows. The integer division i / 3 is intended: i
            // = 7 gives column 1 and row 2, so x is W / 3 and y is H / 2.
            double x = (i % 3) / 3.0 * s.W, y = (i / 3) / 4.0 * s.H, w = s.W / 3;
            s.p.Rect(x, y, x + w, y + s.H / 4, Solid(Pick(s, pal)));
            // One of the tile's four corners becomes the centre of the quarter circle, and also of
            // the rings in the pattern.
            Vec2 c{x + (s.rng.Chance(0.5) ? 0 : w), y + (s.rng.Chance(0.5) ? 0 : s.H / 4)};
            s.p.FillDistance(
                {x, y}, {x + w, y + s.H / 4},
                [&](Vec2 q) {
                    // The maximum intersects a circle of radius w with the four sides of the tile,
                    // so the arc cannot spill into a neighbour.
                    return std::max({std::hypot(q.x - c.x, q.y - c.y) - w, x - q.x, q.x - x - w, y - q.y,
                                     q.y - y - s.H / 4});
                },
                Solid(Pick(s, pal)));
            // Each tile its own pattern over the shapes: stripes, dots or rings.
            Color ink = WithAlpha(Pick(s, pal), 0.45f);
            int kind = s.rng.Int(0, 2);
            // Both values are drawn whatever the kind, although turn affects only the stripes, so
            // the number of draws here does not depend on the pattern.
            double step = s.R(0.03, 0.05) * s.W, turn = s.R(0, M_PI);
            Vec2 dir{std::cos(turn), std::sin(turn)};
            s.p.FillDistance(
                {x, y}, {x + w, y + s.H / 4},
                [&](Vec2 q) {
                    // This distance is negative inside the tile and is combined with the pattern
                    // below, which would otherwise continue past the tile's sides.
                    double inside = std::max({x - q.x, q.x - x - w, y - q.y, q.y - y - s.H / 4});
                    double d;
                    // std::remainder gives the signed offset to the nearest multiple of step,
                    // which repeats a shape without a loop. For stripes with step 10, a projected
                    // position of 21 gives 1 - 2 = -1 and is inked, while 23 gives 3 - 2 = 1 and
                    // is not.
                    if (kind == 0)
                        d = std::abs(std::remainder(q.x * dir.x + q.y * dir.y, step)) - step * 0.2;
                    else if (kind == 1)
                        d = std::hypot(std::remainder(q.x - x, step), std::remainder(q.y - y, step)) -
                            step * 0.22;
                    else
                        d = std::abs(std::remainder(std::hypot(q.x - c.x, q.y - c.y), step)) - step * 0.18;
                    return std::max(d, inside);
                },
                Solid(ink));
        }
        break;
    case 5: // spirals
        for (int k = 0; k < 5; ++k) {
            Vec2 c{s.R(0.1, 0.9) * s.W, (k + 0.5) / 5 * s.H};
            Color col = Pick(s, pal);
            for (int i = 0; i < 120; ++i) {
                // The angle and the radius both grow with t, giving three full turns out to about
                // 0.22 W. The dots grow as well, from 0.006 W to nearly 0.018 W.
                double t = i / 120.0, a = t * 6 * M_PI, r = t * 0.22 * s.W;
                s.p.Circle({c.x + std::cos(a) * r, c.y + std::sin(a) * r}, 0.012 * s.W * (0.5 + t),
                           Solid(Mix(col, pal[3], float(t))));
            }
        }
        break;
    case 6: // translucent circles
        for (int i = 0; i < 24; ++i)
            s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.08, 0.25) * s.W,
                       Solid(WithAlpha(Pick(s, pal), 0.55f)));
        break;
    case 7: // halftone dots
        // Both axes advance by 0.045 W, which makes the grid square on any canvas ratio. The
        // largest dot radius is 0.022 W, just under half the spacing, so neighbours do not touch.
        for (double y = 0.02 * s.H; y < s.H; y += 0.045 * s.W)
            for (double x = 0.02 * s.W; x < s.W; x += 0.045 * s.W) {
                double t = 0.5 + 0.5 * std::sin(x / s.W * 4 + std::cos(y / s.H * 5) * 2);
                s.p.Circle({x, y}, 0.022 * s.W * (0.25 + t * 0.75),
                           Solid(Mix(pal[0], pal[2], float(y / s.H))));
            }
        break;
    case 8: // memphis: squiggles, triangles, dots
        for (int i = 0; i < 30; ++i) {
            Vec2 c{s.R(0, 1) * s.W, s.R(0, 1) * s.H};
            Color col = Pick(s, pal);
            // The remainder deals out the three shapes evenly, ten of each over the 30 rounds.
            if (i % 3 == 0)
                s.p.Fill(StarPolygon(c, s.R(0.04, 0.08) * s.W, 3, 1.0, s.R(0, 3)), Solid(col));
            else if (i % 3 == 1)
                for (int k = 0; k < 6; ++k)
                    s.p.Capsule({c.x + k * 0.02 * s.W, c.y + (k % 2) * 0.02 * s.W},
                                {c.x + (k + 1) * 0.02 * s.W, c.y + ((k + 1) % 2) * 0.02 * s.W}, 0.005 * s.W,
                                Solid(col));
            else
                s.p.Ring(c, s.R(0.02, 0.05) * s.W, 0.008 * s.W, Solid(col));
        }
        break;
    case 9: { // stained glass: cells around scattered seeds, with lead lines
        std::vector<Vec2> seeds;
        std::vector<Color> colours;
        // Seeds and colours are filled in step, so the same index refers to one cell in both
        // vectors.
        for (int i = 0; i < 40; ++i) {
            seeds.push_back({s.R(0, 1) * s.W, s.R(0, 1) * s.H});
            colours.push_back(Pick(s, pal));
        }
        for (size_t i = 0; i < seeds.size(); ++i)
            s.p.FillDistance(
                {seeds[i].x - 0.4 * s.W, seeds[i].y - 0.4 * s.W},
                {seeds[i].x + 0.4 * s.W, seeds[i].y + 0.4 * s.W},
                [&, i](Vec2 q) {
                    // Compares the distance to this cell's seed with that to the closest other
                    // seed. Their difference is negative only where this seed is nearer, which
                    // makes the border the line halfway between two seeds.
                    double mine = std::hypot(q.x - seeds[i].x, q.y - seeds[i].y), other = 1e9;
                    for (size_t j = 0; j < seeds.size(); ++j)
                        if (j != i) other = std::min(other, std::hypot(q.x - seeds[j].x, q.y - seeds[j].y));
                    // The added 0.006 W pulls the border inward, so two neighbouring cells leave a
                    // gap of about 0.012 W in which the canvas shows.
                    return (mine - other) / 2 + 0.006 * s.W;
                },
                s.Tex(Radial(seeds[i], 0.2 * s.W, Lighter(colours[i], 0.3f), colours[i]), 0.15f, 0.03));
        break;
    }
    case 10: // a warped checkerboard
        // Squares skipped in the loop are not painted, so this dark ground supplies the other half
        // of the board.
        s.p.FillAll(Solid(pal[3]));
        for (double y = 0; y < s.H; y += 0.06 * s.W)
            for (double x = 0; x < s.W; x += 0.06 * s.W) {
                if (int(x / (0.06 * s.W) + y / (0.06 * s.W)) % 2) continue;
                // The sideways shift depends only on y and the upward shift only on x, so a row
                // moves sideways as one and the squares stay upright. The shift is at most 0.03 W,
                // half a square.
                double wx = 0.03 * s.W * std::sin(y / s.H * 6), wy = 0.03 * s.W * std::cos(x / s.W * 5);
                s.p.Rect(x + wx, y + wy, x + wx + 0.06 * s.W, y + wy + 0.06 * s.W,
                         Solid(Mix(pal[1], pal[4], float(x / s.W))));
            }
        break;
    // Reached by style 11, the last value PaintAbstract can pass for a non-negative composition.
    default: // colour fields crossed by lines
        for (int i = 0; i < 5; ++i)
            s.p.Rect(0, i * s.H / 5, s.W, (i + 1) * s.H / 5,
                     s.Tex(Solid(pal[static_cast<size_t>(i)]), 0.4f, 0.06));
        for (int i = 0; i < 14; ++i)
            s.p.Capsule({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, {s.R(0, 1) * s.W, s.R(0, 1) * s.H}, 0.006 * s.W,
                        Solid(Pick(s, pal)));
        for (int i = 0; i < 6; ++i)
            s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.03, 0.08) * s.W, Solid(Pick(s, pal)));
    }
}

// One mandala of the given style at c.
void MandalaAt(Scene& s, Vec2 c, double radius, int style) {
    int layers = s.rng.Int(5, 7);
    // Draws from the outermost layer inward, because a larger layer painted later would hide the
    // smaller ones.
    for (int k = layers; k >= 1; --k) {
        double r = radius * k / layers;
        Color col = Hsl(s.hue + 0.07 * k + style * 0.05, 0.75, 0.35 + 0.07 * k);
        // Gives an even count from 8 to 16. The wedges below alternate two colours by i % 2, and
        // an odd count would put two equal ones side by side.
        int n = 6 + 2 * s.rng.Int(1, 5);
        // Turns odd layers by half the spacing of their elements, as 2 pi / n is a full step.
        double turn = (k % 2) * M_PI / n;
        // Adjacent layers get different motifs because k changes by one. With style 0, layers 5 to
        // 1 use cases 1, 0, 3, 2 and 1.
        switch ((k + style) % 4) {
        case 0:
            s.p.Fill(StarPolygon(c, r, n, 0.7, turn), Radial(c, r, Lighter(col, 0.3f), col));
            break;
        case 1:
            for (int i = 0; i < n; ++i) {
                double a = turn + 2 * M_PI * i / n;
                // The petal's centre at 0.72 r plus its half-length of 0.26 r ends at 0.98 r, just
                // within the layer's radius.
                s.p.Ellipse({c.x + std::cos(a) * r * 0.72, c.y + std::sin(a) * r * 0.72}, r * 0.26, r * 0.1,
                            a, Solid(col));
            }
            s.p.Circle(c, r * 0.5, Solid(Darker(col, 0.2f)));
            break;
        case 2:
            s.p.Circle(c, r, Solid(col));
            for (int i = 0; i < n; ++i) {
                double a = turn + 2 * M_PI * i / n;
                s.p.Circle({c.x + std::cos(a) * r * 0.85, c.y + std::sin(a) * r * 0.85}, r * 0.07,
                           Solid(Lighter(col, 0.5f)));
            }
            break;
        default:
            for (int i = 0; i < n; ++i) {
                double a = turn + 2 * M_PI * i / n;
                s.p.Fill({c,
                          {c.x + std::cos(a - 0.15) * r, c.y + std::sin(a - 0.15) * r},
                          {c.x + std::cos(a + 0.15) * r, c.y + std::sin(a + 0.15) * r}},
                         Solid(i % 2 ? col : Lighter(col, 0.3f)));
            }
        }
    }
    s.p.Circle(c, radius * 0.08, Solid(Hsl(s.hue + 0.5, 0.9, 0.7)));
}

// Splits style in two: style % 6 selects the arrangement and style / 6 shifts the motifs. Styles 3
// and 9 therefore share their places but start from motif offsets 0 and 1.
void Mandalas(Scene& s, int style) {
    s.p.FillAll(
        s.Tex(Radial({s.W / 2, s.H / 2}, s.H * 0.7, Hsl(s.hue + 0.5, 0.5, 0.32), Hsl(s.hue + 0.6, 0.6, 0.1)),
              0.6f, 0.1));
    for (int i = 0; i < 50; ++i)
        s.p.Circle({s.R(0, 1) * s.W, s.R(0, 1) * s.H}, s.R(0.004, 0.012) * s.W,
                   Solid(Hsl(s.hue + s.R(0, 1), 0.6, 0.7, 0.8)));
    // Where the mandalas sit: each style its own arrangement, never one repeated tile.
    struct Place {
        // The centre is stored as fractions of W and H, the radius as a fraction of W that is
        // later enlarged by 1.3. An r of 0.48 thus becomes 0.624 W.
        double x, y, r;
    };
    std::vector<Place> places;
    switch (style % 6) {
    case 0:
        places = {{0.5, 0.5, 0.48}, {0, 0, 0.3}, {1, 0, 0.25}, {0, 1, 0.22}, {1, 1, 0.3}};
        break;
    case 1:
        for (int i = 0; i < 6; ++i)
            places.push_back({0.25 + 0.5 * (i % 2), 0.17 + 0.33 * (i / 2), 0.24 + 0.02 * i});
        break;
    case 2:
        places = {{0.5, 0.62, 0.45}, {0.2, 0.15, 0.22}, {0.8, 0.15, 0.22}, {0.5, 0.12, 0.12}};
        break;
    case 3:
        places = {{0.3, 0.7, 0.35}, {0.72, 0.3, 0.35}, {0.85, 0.85, 0.15}, {0.15, 0.15, 0.15}};
        break;
    case 4:
        // Three by three places, with odd ones raised by 0.05 H. The factor 5 makes the radii
        // cycle through 0.12, 0.22 and 0.17 before scaling, so neighbours in a row differ in size.
        for (int i = 0; i < 9; ++i)
            places.push_back({0.17 + 0.33 * (i % 3), 0.12 + 0.38 * (i / 3) * 1.0 + (i % 2) * 0.05,
                              0.12 + 0.05 * ((i * 5) % 3)});
        break;
    default:
        // Both share one centre, so the small mandala must come second to lie on top of the large
        // one.
        places = {{0.5, 0.5, 0.6}, {0.5, 0.5, 0.25}};
        break;
    }
    // Adding the index to the style gives mandalas in one picture different motifs and hues, and
    // later places overlap earlier ones.
    for (size_t i = 0; i < places.size(); ++i)
        MandalaAt(s, {places[i].x * s.W, places[i].y * s.H}, places[i].r * s.W * 1.3,
                  style / 6 + static_cast<int>(i));
}

} // namespace

// Maps a non-negative composition onto styles 0 to 11, so 12 starts again at style 0.
void PaintAbstract(Scene& s, int composition) {
    Abstract(s, composition % 12);
}

// Wraps at 12 because six arrangements times two motif offsets give twelve variants.
void PaintMandala(Scene& s, int composition) {
    Mandalas(s, composition % 12);
}

} // namespace Quiltra::Gen
