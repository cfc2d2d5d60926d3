#pragma once
// Plays a field the way a person does: it reads where the pieces are and answers with pointer
// drags in screen pixels; it never moves a piece itself.
#include "engine/core/Math.h"

#include <optional>

namespace Kestrim::Pazzim::Gameplay {
class StandardGameRules;
}

namespace Kestrim::Pazzim::Gameplay::Solver {

struct Drag {
    Engine::Vector2 from; // screen pixels, y down: where the pointer goes down
    Engine::Vector2 to;   // where it is let go
};

// The next drag that brings a piece home: the first free piece in list order is dragged onto
// the piece that stands on its home. Empty when every piece is home (or nothing can be done).
std::optional<Drag> NextDrag(const StandardGameRules& rules);

// A drag that trades two same-shaped free pieces without bringing either home (a wrong move, to
// spend a heart in a lives puzzle). Empty when the field allows none.
std::optional<Drag> WrongDrag(const StandardGameRules& rules);

// Screen pixels of a world (canvas) point.
Engine::Vector2 WorldToScreen(Engine::Vector2 world);

} // namespace Kestrim::Pazzim::Gameplay::Solver
