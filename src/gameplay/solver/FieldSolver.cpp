/*
 * Chooses a move from the pieces' places and homes, then turns the two chosen pieces into a
 * pointer path between their centres. NextTrade and WrongTrade work on candidate indices alone,
 * and AsDrag maps those back to live pieces.
 */
#include "gameplay/solver/FieldSolver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"

namespace Kestrim::Pazzim::Gameplay::Solver {

namespace {
// The drag of a trade between the rules' pieces: from one piece's centre to the other's.
std::optional<Drag> AsDrag(const StandardGameRules& rules, std::optional<Trade> trade) {
    if (!trade) return std::nullopt;
    // The indices were made from an earlier LivePieces() call, so they fit only while the list
    // keeps its order.
    const auto pieces = rules.LivePieces();
    return Drag{WorldToScreen(pieces[trade->piece]->transform().position()),
                WorldToScreen(pieces[trade->onto]->transform().position())};
}
} // namespace

Engine::Vector2 WorldToScreen(Engine::Vector2 world) {
    return Engine::Loop::CanvasToScreen(world);
}

std::optional<Trade> NextTrade(std::span<const DropCandidate> pieces) {
    for (size_t free = 0; free < pieces.size(); ++free) {
        if (pieces[free].AtHome()) continue;
        // A free piece whose home no other piece stands on is passed over for the next one.
        for (size_t occupant = 0; occupant < pieces.size(); ++occupant)
            if (occupant != free && SamePlace(pieces[occupant].onField, pieces[free].home))
                return Trade{free, occupant};
    }
    return std::nullopt;
}

// With A on B's home, B on C's and C on A's, each trade brings one home, so the result is empty; a
// ring of four allows A with C.
std::optional<Trade> WrongTrade(std::span<const DropCandidate> pieces) {
    for (size_t a = 0; a < pieces.size(); ++a) {
        if (pieces[a].AtHome()) continue;
        for (size_t b = 0; b < pieces.size(); ++b) {
            if (b == a || pieces[b].type != pieces[a].type || pieces[b].AtHome()) continue;
            // After the trade a stands on b's place and b on a's.
            if (SamePlace(pieces[b].onField, pieces[a].home) || SamePlace(pieces[a].onField, pieces[b].home))
                continue;
            return Trade{a, b};
        }
    }
    return std::nullopt;
}

std::optional<Drag> NextDrag(const StandardGameRules& rules) {
    return AsDrag(rules, NextTrade(DropCandidates(rules.LivePieces())));
}

std::optional<Drag> WrongDrag(const StandardGameRules& rules) {
    return AsDrag(rules, WrongTrade(DropCandidates(rules.LivePieces())));
}

} // namespace Kestrim::Pazzim::Gameplay::Solver
