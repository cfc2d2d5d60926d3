#include "Scenes.h"

#include "Noise.h"
#include "ThemeScenes.h"

namespace Quiltra::Gen {

namespace {
constexpr float kLightStrength = 0.3f;
}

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
    // Light and shade over the whole picture: broad patches of sunlight and shadow, warmer and
    // cooler, so that no two parts of a picture are lit alike.
    const uint32_t seedLight = s.Seed(), seedWarm = s.Seed();
    const double broad = 0.16 * s.W;
    painter.Light([&](Vec2 q) {
        float l = static_cast<float>(Fbm(q.x / broad, q.y / broad, seedLight)) * kLightStrength;
        float w = static_cast<float>(ValueNoise(q.x / (broad * 1.7), q.y / (broad * 1.7), seedWarm)) *
                  kLightStrength * 0.6f;
        return Color{1 + l + w, 1 + l, 1 + l - w, 1};
    });
}

} // namespace Quiltra::Gen
