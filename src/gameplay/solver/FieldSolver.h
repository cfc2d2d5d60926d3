#pragma once
// Plays a field the way a person does: it reads where the pieces are and answers with pointer
// drags in screen pixels; it never moves a piece itself. The choice of move is a pure function of
// the pieces as the drop decision sees them (DropDecision.h), so it can be checked without frames.
#include "engine/core/Math.h"
#include "gameplay/DropDecision.h"

#include <optional>
#include <span>

namespace Kestrim::Pazzim::Gameplay {
class StandardGameRules;
}

namespace Kestrim::Pazzim::Gameplay::Solver {

struct Drag {
    Engine::Vector2 from; // screen pixels, y down: where the pointer goes down
    Engine::Vector2 to;   // where it is let go
};

// Piece `piece` is dropped onto piece `onto` (indices into the candidates).
struct Trade {
    size_t piece = 0, onto = 0;
};

// The first free piece in list order, onto the piece that stands on its home. Empty when every
// piece is home (or nothing can be done).
std::optional<Trade> NextTrade(std::span<const DropCandidate> pieces);
// Two same-shaped free pieces whose trade brings neither home (a wrong move, to spend a heart in a
// lives puzzle). Empty when the field allows none.
std::optional<Trade> WrongTrade(std::span<const DropCandidate> pieces);

// The same as drags of the rules' pieces on screen.
std::optional<Drag> NextDrag(const StandardGameRules& rules);
std::optional<Drag> WrongDrag(const StandardGameRules& rules);

// Screen pixels of a world (canvas) point.
Engine::Vector2 WorldToScreen(Engine::Vector2 world);

} // namespace Kestrim::Pazzim::Gameplay::Solver
