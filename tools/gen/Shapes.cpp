/*
 * Supplies the geometry and table lookups for piece types. A type's enum value doubles as its
 * index into the shared name and touch tables, and outlines are defined in a unit box that callers
 * stretch to the size they need.
 */
#include "Shapes.h"

#include "gameplay/PieceShapeTable.h"

#include <cmath>

namespace Quiltra::Gen {

namespace {
using Kestrim::Pazzim::Gameplay::PieceShapeTable::Names;
constexpr auto& kTouchEntries = Kestrim::Pazzim::Gameplay::PieceShapeTable::TouchEntries;
// Checks only that the counts agree; the order of the table must match the enum as well, or
// lookups return another piece's data.
static_assert(Kestrim::Pazzim::Gameplay::PieceShapeTable::Count == kPieceTypeCount);
} // namespace

const char* PieceTypeName(PieceType type) {
    return Names[static_cast<size_t>(type)].data();
}

int PieceTypeFromName(const std::string& name) {
    for (int i = 0; i < kPieceTypeCount; ++i)
        if (name == Names[static_cast<size_t>(i)]) return i;
    // Not a valid PieceType, so callers must test for it before casting.
    return -1;
}

double ShapeAspect(PieceType type) {
    switch (type) {
    case PieceType::RectangleVertical:
    case PieceType::Rhomb:
        return 4.0 / 3.0;
    case PieceType::RectangleHorizontal:
        return 2.0 / 3.0;
    case PieceType::Hexagon:
        // Height over width, as for the other ratios: a regular hexagon with side 1 is 2 high and
        // sqrt(3) wide.
        return 2.0 / std::sqrt(3.0); // regular, pointy top
    case PieceType::TrapezoidUp:
    case PieceType::TrapezoidDown:
        return 0.6;
    default:
        return 1.0;
    }
}

Polygon ShapeOutline(PieceType type) {
    const double s = kParallelogramSlant, t = kTrapezoidInset;
    switch (type) {
    case PieceType::TriagleUp:
        return {{0, 0}, {1, 0}, {0.5, 1}};
    case PieceType::TriagleDown:
        return {{0, 1}, {0.5, 0}, {1, 1}};
    case PieceType::Circle:
        return EllipsePolygon({0.5, 0.5}, 0.5, 0.5, 0, 128);
    case PieceType::Hexagon:
        return {{0.5, 0}, {1, 0.25}, {1, 0.75}, {0.5, 1}, {0, 0.75}, {0, 0.25}};
    case PieceType::Rhomb:
        return {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
    case PieceType::ParallelogramUp:
        return {{0, 0}, {1 - s, 0}, {1, 1}, {s, 1}};
    case PieceType::ParallelogramDown:
        return {{s, 0}, {1, 0}, {1 - s, 1}, {0, 1}};
    case PieceType::TrapezoidUp:
        return {{0, 0}, {1, 0}, {1 - t, 1}, {t, 1}};
    case PieceType::TrapezoidDown:
        return {{t, 0}, {1 - t, 0}, {1, 1}, {0, 1}};
    default: // squares and rectangles fill their sprite
        return RectPolygon(0, 0, 1, 1);
    }
}

Polygon ShapeOutlineIn(PieceType type, double x0, double y0, double x1, double y1) {
    Polygon out = ShapeOutline(type);
    // Maps the unit box linearly onto the target: in the box (10, 20) to (30, 60), the point (0.5,
    // 1) becomes (20, 60).
    for (Vec2& p : out)
        p = {x0 + p.x * (x1 - x0), y0 + p.y * (y1 - y0)};
    return out;
}

int TouchEntry(PieceType type) {
    return kTouchEntries[static_cast<int>(type)];
}

Polygon TouchOutline(int entry) {
    // Several types may share an entry; the lowest enum value then decides the outline. An unknown
    // entry falls back to the full box.
    for (int i = 0; i < kPieceTypeCount; ++i)
        if (kTouchEntries[i] == entry) return ShapeOutline(static_cast<PieceType>(i));
    return RectPolygon(0, 0, 1, 1);
}

} // namespace Quiltra::Gen
