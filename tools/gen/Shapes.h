#pragma once
// The twelve piece shapes: their names (as the game's PieceType spells them), their outlines in
// the unit square of their sprite, their proportions, and the hit-test table of the game.

#include "Painter.h"

#include <array>
#include <string>

namespace Quiltra::Gen {

enum class PieceType : int {
    Square = 0,
    TriagleUp,
    TriagleDown,
    Circle,
    RectangleVertical,
    RectangleHorizontal,
    Hexagon,
    Rhomb,
    ParallelogramUp,
    ParallelogramDown,
    TrapezoidUp,
    TrapezoidDown,
};
constexpr int kPieceTypeCount = 12;

const char* PieceTypeName(PieceType type);
// -1 when the name is not a piece type.
int PieceTypeFromName(const std::string& name);

// Height divided by width of the shape's sprite, and so of every piece of that shape in a layout
// whose masks keep their proportions.
double ShapeAspect(PieceType type);
// The outline in unit sprite coordinates (0..1 on both axes, y up); circles as fine polygons.
Polygon ShapeOutline(PieceType type);
// The outline mapped onto the rectangle [x0, x1] x [y0, y1].
Polygon ShapeOutlineIn(PieceType type, double x0, double y0, double x1, double y1);

// The game's hit-test table: the entry of the 12 touch sprites used by each type.
int TouchEntry(PieceType type);
constexpr int kTouchEntryCount = 12;
// The outline of touch entry i (entry 6, used by no type, is the whole rectangle).
Polygon TouchOutline(int entry);

// Horizontal slant of parallelograms and inset of trapezoids, as fractions of the width.
constexpr double kParallelogramSlant = 1.0 / 3.0;
constexpr double kTrapezoidInset = 0.25;

} // namespace Quiltra::Gen
