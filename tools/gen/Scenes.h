#pragma once
// The picture themes: each paints a whole scene of frameW x frameH world units (y up) with clear
// shapes and colours that change across the picture, varied by the seed.

#include "Painter.h"
#include "Random.h"

namespace Quiltra::Gen {

enum class Theme { Landscape, Ocean, City, Space, Flowers, Abstract, Mandala, Balloons };
constexpr int kThemeCount = 8;

void PaintScene(Theme theme, uint64_t seed, Painter& painter, double frameW, double frameH);

} // namespace Quiltra::Gen
