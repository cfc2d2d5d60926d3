#include "Scenes.h"

#include "Noise.h"
#include "ThemeScenes.h"

#include <algorithm>
#include <cmath>

namespace Quiltra::Gen {

namespace {
// How strongly sun and shade, the light's finer variation and its warmth across the picture change it.
constexpr double kShadeStrength = 0.2, kLightStrength = 0.2, kWarmStrength = 0.2;
} // namespace

void PaintScene(Theme theme, int composition, uint64_t seed, Painter& painter, double frameW, double frameH) {
    Scene s{painter, Random(seed), frameW, frameH, 0};
    s.hue = s.rng.Unit();
    s.textureSeed = static_cast<uint32_t>(seed * 2654435761u);
    switch (theme) {
    case Theme::Landscape:
        PaintLandscape(s, composition);
        break;
    case Theme::Ocean:
        PaintOcean(s, composition);
        break;
    case Theme::City:
        PaintCity(s, composition);
        break;
    case Theme::Space:
        PaintSpace(s, composition);
        break;
    case Theme::Flowers:
        PaintFlowers(s, composition);
        break;
    case Theme::Abstract:
        PaintAbstract(s, composition);
        break;
    case Theme::Mandala:
        PaintMandala(s, composition);
        break;
    case Theme::Balloons:
        PaintBalloons(s, composition);
        break;
    case Theme::Autumn:
        s.mood = Mood::Autumn;
        PaintLandscape(s, composition);
        break;
    case Theme::Spring:
        s.mood = Mood::Spring;
        PaintFlowers(s, composition);
        break;
    case Theme::WinterLights:
        s.mood = Mood::WinterNight;
        PaintCity(s, composition);
        break;
    case Theme::Stars:
        s.mood = Mood::Starry;
        PaintSpace(s, composition);
        break;
    }
    MoodLayer(s);
    // Light and shade over the whole picture: patches of sunlight and cloud shadow with soft edges,
    // warmer and cooler light from one side to the other, so that no two parts are lit alike.
    const uint32_t seedLight = s.Seed(), seedWarm = s.Seed();
    const double broad = 0.12 * s.W, warmTurn = s.R(0, 2 * M_PI);
    const Vec2 warmDir{std::cos(warmTurn) / s.H, std::sin(warmTurn) / s.H}, mid{s.W / 2, s.H / 2};
    painter.Light([&](Vec2 q) {
        double n = Fbm(q.x / broad, q.y / broad, seedLight);
        double patch = std::clamp(n * 4, -1.0, 1.0);
        patch = patch * (1.5 - 0.5 * patch * patch); // smooth step between shade and sun
        double l = patch * kShadeStrength + n * kLightStrength;
        Vec2 d = q - mid;
        double w = ValueNoise(q.x / (broad * 1.7), q.y / (broad * 1.7), seedWarm) * kLightStrength * 0.6 +
                   (d.x * warmDir.x + d.y * warmDir.y) * kWarmStrength;
        // Shade is cool (blue keeps more of its light), sunlight warm.
        double r = 1 + l + w, g = 1 + l * 0.85, b = 1 + l * (l < 0 ? 0.45 : 0.6) - w;
        return Color{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1};
    });
}

} // namespace Quiltra::Gen
