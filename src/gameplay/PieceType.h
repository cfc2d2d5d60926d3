#pragma once
// The twelve piece shapes. The values are stored in layout templates by name.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Kestrim::Pazzim::Gameplay {

enum class PieceType : int32_t {
    Square = 0,
    TriagleUp = 1,
    TriagleDown = 2,
    Circle = 3,
    RectangleVertical = 4,
    RectangleHorizontal = 5,
    Hexagon = 6,
    Rhomb = 7,
    ParallelogramUp = 8,
    ParallelogramDown = 9,
    TrapezoidUp = 10,
    TrapezoidDown = 11,
};
inline constexpr int PieceTypeCount = 12;

std::string_view PieceTypeName(PieceType type);
std::optional<PieceType> ParsePieceType(std::string_view name); // empty for unknown names

// The entry of PuzzlePiece::touchablesSprites used for hit testing pieces of this type.
int TouchSpriteIndex(PieceType type);

} // namespace Kestrim::Pazzim::Gameplay
