#pragma once
// The twelve piece shapes as data: their names as layouts spell them, and each shape's entry in
// the touch-shape sprite table (entry 6 is used by no shape). Header-only and dependency-free,
// so the content generator reads the same table as the game.
#include <array>
#include <string_view>

namespace Kestrim::Pazzim::Gameplay::PieceShapeTable {

inline constexpr int Count = 12;
// Null-terminated literals, so data() can serve as a C string.
inline constexpr std::array<std::string_view, Count> Names = {"Square",
                                                              "TriagleUp",
                                                              "TriagleDown",
                                                              "Circle",
                                                              "RectangleVertical",
                                                              "RectangleHorizontal",
                                                              "Hexagon",
                                                              "Rhomb",
                                                              "ParallelogramUp",
                                                              "ParallelogramDown",
                                                              "TrapezoidUp",
                                                              "TrapezoidDown"};
inline constexpr std::array<int, Count> TouchEntries = {2, 5, 4, 0, 11, 2, 1, 3, 8, 7, 10, 9};

} // namespace Kestrim::Pazzim::Gameplay::PieceShapeTable
