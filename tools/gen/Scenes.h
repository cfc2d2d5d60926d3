#pragma once
// The picture themes: each paints a whole scene of frameW x frameH world units (y up) with clear
// shapes and colours that change across the picture, varied by the seed.

#include "Painter.h"
#include "Random.h"

namespace Quiltra::Gen {

// The first kPackThemes are the packs' themes, which the main line and the bonus puzzles take turns
// with; the others belong to events and dress the scenes in the event's season.
enum class Theme {
    Landscape,
    Ocean,
    City,
    Space,
    Flowers,
    Abstract,
    Mandala,
    Balloons,
    Autumn,
    Spring,
    WinterLights,
    Stars
};
constexpr int kPackThemes = 8;
// Every theme has this many scenes, each its own subject, viewpoint and arrangement.
constexpr int kCompositions = 12;

void PaintScene(Theme theme, int composition, uint64_t seed, Painter& painter, double frameW, double frameH);

} // namespace Quiltra::Gen
