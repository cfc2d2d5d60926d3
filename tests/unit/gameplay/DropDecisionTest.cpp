// What a drop does, without frames: a table of small piece lists and the decision each gives.
#include "gameplay/DropDecision.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
namespace G = Kestrim::Pazzim::Gameplay;
using G::DropMove;
using G::PieceType;

// A free piece standing on `place` (home elsewhere), seen at `at`.
G::DropCandidate Free(PieceType type, Engine::Vector2 at, Engine::Vector2 place = {-1, -1}) {
    // {-1, -1} is the marker for "no place given" and means the piece stands where it is seen. A
    // test cannot therefore put a piece at exactly that point.
    if (place == Engine::Vector2{-1, -1}) place = at;
    // The home lies 1000 units to the side of the place, so the two never coincide and the piece
    // counts as free.
    return {type, at, {place.x + 1000, place.y, 100}, {place.x, place.y, 100}};
}
// A locked piece: home where it stands.
G::DropCandidate Home(PieceType type, Engine::Vector2 at) {
    return {type, at, {at.x, at.y, 100}, {at.x, at.y, 100}};
}

constexpr PieceType S = PieceType::Square, C = PieceType::Circle;

// One row of the table: the pieces and the size go into DecideDrop, and the last three fields are
// the decision expected from it.
struct DropCase {
    const char* name;
    std::vector<G::DropCandidate> pieces; // the dropped piece is the first, seen where it is let go
    Engine::Vector2 size;                 // its rect: 60 x 80 has a diagonal of 100, a reach of 35
    DropMove move;
    // Index into pieces, or -1 when no piece is within reach.
    int target;
    bool targetAtHome;
};

TEST(DropDecision, TheTableOfDrops) {
    const Engine::Vector2 size{60, 80};
    // The reach is 0.35 of the diagonal and excludes its own limit: for 60 x 80 a distance of 35
    // returns and 34.9 trades. For 120 x 160 the diagonal is 200 and the reach 70, so a distance
    // of 40 trades there but not at the smaller size. Only the nearest piece decides: a circle 10
    // away beats a square of the right shape 25 away. At equal distances, such as 30 and 70 seen
    // from 50, the lower index wins.
    const DropCase cases[] = {
        {"on a free piece of the same shape: a trade",
         {Free(S, {102, 0}), Free(S, {100, 0})},
         size,
         DropMove::Trade,
         1,
         false},
        {"on a piece of another shape: it wiggles, the piece returns",
         {Free(S, {102, 0}), Free(C, {100, 0})},
         size,
         DropMove::ReturnFromOther,
         1,
         false},
        {"on a locked piece of another shape",
         {Free(S, {102, 0}), Home(C, {100, 0})},
         size,
         DropMove::ReturnFromOther,
         1,
         true},
        {"on a locked twin: it wiggles, the piece returns",
         {Free(S, {102, 0}), Home(S, {100, 0})},
         size,
         DropMove::ReturnFromLockedTwin,
         1,
         true},
        {"in a gap beyond the reach",
         {Free(S, {140, 0}), Free(S, {100, 0})},
         size,
         DropMove::Return,
         -1,
         false},
        {"exactly at the reach is a return",
         {Free(S, {135, 0}), Free(S, {100, 0})},
         size,
         DropMove::Return,
         -1,
         false},
        {"just inside the reach is a trade",
         {Free(S, {134.9f, 0}), Free(S, {100, 0})},
         size,
         DropMove::Trade,
         1,
         false},
        {"a bigger piece reaches further",
         {Free(S, {140, 0}), Free(S, {100, 0})},
         {120, 160},
         DropMove::Trade,
         1,
         false},
        {"the nearest decides, not the first of the shape",
         {Free(S, {100, 0}), Free(S, {125, 0}), Free(C, {110, 0})},
         size,
         DropMove::ReturnFromOther,
         2,
         false},
        {"equal distances: the earlier piece",
         {Free(S, {50, 0}), Free(C, {70, 0}), Free(S, {30, 0})},
         size,
         DropMove::ReturnFromOther,
         1,
         false},
        {"equal distances, the other order",
         {Free(S, {50, 0}), Free(S, {30, 0}), Free(C, {70, 0})},
         size,
         DropMove::Trade,
         1,
         false},
        {"a piece still flying counts where it is now, not where it lands",
         {Free(S, {102, 0}), Free(S, {100, 0}, {400, 0}), Free(C, {400, 0})},
         size,
         DropMove::Trade,
         1,
         false},
        {"alone on the field", {Free(S, {0, 0})}, size, DropMove::Return, -1, false},
    };
    for (const auto& c : cases) {
        const G::DropDecision d = G::DecideDrop(c.pieces, 0, c.size);
        // The row's name is printed with each mismatch, since all rows share these three checks.
        EXPECT_EQ(d.move, c.move) << c.name;
        EXPECT_EQ(d.target, c.target) << c.name;
        EXPECT_EQ(d.targetAtHome, c.targetAtHome) << c.name;
    }
}

TEST(DropDecision, TheDroppedPieceNeedNotBeFirst) {
    const std::vector<G::DropCandidate> pieces = {Free(S, {100, 0}), Free(C, {300, 0}), Free(S, {101, 0})};
    // The dropped piece is index 2, at 101. It must not find itself at distance 0; the nearest
    // other piece is index 0, 1 unit away and of the same shape.
    const G::DropDecision d = G::DecideDrop(pieces, 2, {60, 80});
    EXPECT_EQ(d.move, DropMove::Trade);
    EXPECT_EQ(d.target, 0);
    // The list has indices 0 to 2, so 3 names no piece, and the answer is a plain return.
    EXPECT_EQ(G::DecideDrop(pieces, 3, {60, 80}).move, DropMove::Return) << "an index past the list";
}
} // namespace
