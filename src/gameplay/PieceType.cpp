#include "gameplay/PieceType.h"

#include <array>

namespace Kestrim::Pazzim::Gameplay {

namespace {
constexpr std::array<std::string_view, PieceTypeCount> kNames = {"Square",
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
// Entry 6 of the touch sprites is used by no type.
constexpr std::array<int, PieceTypeCount> kTouchEntries = {2, 5, 4, 0, 11, 2, 1, 3, 8, 7, 10, 9};
} // namespace

std::string_view PieceTypeName(PieceType type) {
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<PieceType> ParsePieceType(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PieceType>(i);
    return std::nullopt;
}

int TouchSpriteIndex(PieceType type) {
    return kTouchEntries.at(static_cast<size_t>(type));
}

} // namespace Kestrim::Pazzim::Gameplay
