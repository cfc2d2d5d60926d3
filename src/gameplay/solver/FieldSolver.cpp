#include "gameplay/solver/FieldSolver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"

namespace Kestrim::Pazzim::Gameplay::Solver {

namespace {
Engine::Vector2 Where(const PuzzlePiece* p) {
    return WorldToScreen(p->transform().position());
}
} // namespace

Engine::Vector2 WorldToScreen(Engine::Vector2 world) {
    return Engine::Loop::CanvasToScreen(world);
}

std::optional<Drag> NextDrag(const StandardGameRules& rules) {
    const auto pieces = rules.LivePieces();
    for (const PuzzlePiece* free : pieces) {
        if (free->IsAtHome()) continue;
        for (const PuzzlePiece* occupant : pieces)
            if (occupant != free && SamePlace(occupant->PositionOnField, free->Position))
                return Drag{Where(free), Where(occupant)};
    }
    return std::nullopt;
}

std::optional<Drag> WrongDrag(const StandardGameRules& rules) {
    const auto pieces = rules.LivePieces();
    for (const PuzzlePiece* a : pieces) {
        if (a->IsAtHome()) continue;
        for (const PuzzlePiece* b : pieces) {
            if (b == a || b->type != a->type || b->IsAtHome()) continue;
            // After the trade a stands on b's place and b on a's.
            if (SamePlace(b->PositionOnField, a->Position) || SamePlace(a->PositionOnField, b->Position))
                continue;
            return Drag{Where(a), Where(b)};
        }
    }
    return std::nullopt;
}

} // namespace Kestrim::Pazzim::Gameplay::Solver
