#pragma once
// What the theme painters share: the scene being painted (painter, seeded numbers, frame size,
// mood) and the elements scenes are built from: skies, hills, water, trees, houses, boats.

#include "Painter.h"
#include "Random.h"

#include <vector>

namespace Quiltra::Gen {

// An event's season laid over a theme's scenes.
enum class Mood { None, Autumn, Spring, WinterNight, Starry };

struct Scene {
    Painter& p;
    Random rng;
    double W, H;
    double hue; // the picture's base hue (turns)
    Mood mood = Mood::None;
    uint32_t textureSeed = 1;

    double R(double lo, double hi) { return rng.Range(lo, hi); }
    // A fresh seed for one surface's texture.
    uint32_t Seed() { return textureSeed += 101; }
    // `paint` with a texture of relative strength `grain` and features `size` frame widths wide.
    Paint Tex(const Paint& paint, float grain, double size, double stretch = 1) {
        return Textured(paint, grain * 1.4f, size * W, Seed(), stretch);
    }
};

// A smooth line across the frame (sum of a few sines), sampled at even steps.
struct Hill {
    double x0, dx;
    std::vector<double> y;
    double Height(double x) const;
    double Slope(double x) const;
};
Hill Ridge(Scene& s, double baseY, double amplitude, int waves);
// A line of sharp peaks (mountains) around baseY.
Hill Peaks(Scene& s, double baseY, double height, int count);
// Fills everything below the line.
void FillBelow(Scene& s, const Hill& hill, const Paint& paint);
// Sky: a vertical gradient with bands of haze, wisps, far clouds (more with `clouds`) and birds.
void Sky(Scene& s, Color top, Color bottom, float clouds = 0.12f);
// A night sky: dark gradient, textured, with the milky way and stars.
void NightSky(Scene& s, Color top, Color bottom, int stars);
void Sun(Scene& s, Vec2 c, double r, Color core);
void Moon(Scene& s, Vec2 c, double r);
// A puffy cloud of a few discs, about w wide, shaded below and lit above.
void Cloud(Scene& s, Vec2 c, double w, Color colour);
// Water below `level`: a gradient from the horizon down, with swells, wave crests and glints.
void Water(Scene& s, double level, Color horizon, Color near);
// Trees standing at `base` (bottom centre), h high.
void Pine(Scene& s, Vec2 base, double h, Color c, bool snow = false);
void RoundTree(Scene& s, Vec2 base, double h, Color leaves);
void Palm(Scene& s, Vec2 base, double h, double lean);
// A house with walls w x h, a pitched roof, a door and windows (lit at night).
void House(Scene& s, Vec2 base, double w, double h, Color wall, Color roof, bool lit);
// A tower block with a grid of windows.
void Tower(Scene& s, double x0, double y0, double w, double h, Color c, bool night);
void Boat(Scene& s, Vec2 c, double len, Color hull, Color sail);
void Bird(Scene& s, Vec2 c, double w);
// A loose flock of `count` birds around c.
void BirdFlock(Scene& s, Vec2 c, int count, double w);
void Fish(Scene& s, Vec2 c, double len, Color body, bool left);
void Flower(Scene& s, Vec2 c, double r, Color petal, int petals);
void Planet(Scene& s, Vec2 c, double r, Color base);
void Balloon(Scene& s, Vec2 c, double r);
// Small things scattered over a band of the frame: tufts of grass, pebbles, little flowers.
void Tufts(Scene& s, double y0, double y1, int count, Color c);
// The mood's own layer over a finished scene (falling leaves, petals, snow, constellations).
void MoodLayer(Scene& s);

} // namespace Quiltra::Gen
