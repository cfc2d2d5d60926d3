/*
 * Maps piece shapes to and from their layout names and to touch sprite entries. The enum value is
 * the index into both PieceShapeTable arrays, so their order must match PieceType.
 */
#include "gameplay/PieceType.h"

#include "gameplay/PieceShapeTable.h"

#include <array>

namespace Kestrim::Pazzim::Gameplay {

namespace {
constexpr auto& kNames = PieceShapeTable::Names;
constexpr auto& kTouchEntries = PieceShapeTable::TouchEntries;
static_assert(PieceShapeTable::Count == PieceTypeCount);
} // namespace

std::string_view PieceTypeName(PieceType type) {
    const auto i = static_cast<size_t>(type);
    // A value outside the table gives an empty view; the cast turns a negative one into a huge
    // index.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<PieceType> ParsePieceType(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PieceType>(i);
    return std::nullopt;
}

int TouchSpriteIndex(PieceType type) {
    // at() throws std::out_of_range for a value outside the enum.
    return kTouchEntries.at(static_cast<size_t>(type));
}

} // namespace Kestrim::Pazzim::Gameplay
