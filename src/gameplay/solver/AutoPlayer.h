#pragma once
// Plays the field of the rules it is attached to through the raw pointer input, one drag at a
// time: pointer down on a piece, a few moves, pointer up on the target, then it waits until the
// pieces have settled. Optionally it makes some wrong trades first (to spend hearts). It stops
// when the level is won or lost.
#include "engine/core/Behaviour.h"
#include "gameplay/solver/FieldSolver.h"

#include <optional>

namespace Kestrim::Pazzim::Gameplay {
class StandardGameRules;
}

namespace Kestrim::Pazzim::Gameplay::Solver {

class AutoPlayer : public Engine::Behaviour {
public:
    Engine::Ref<StandardGameRules> rules;
    int wrongMoves = 0;   // wrong trades to make before solving
    int pointerId = 1;    // the finger it uses (touch 0)
    int stepsPerDrag = 8; // pointer moves between down and up, one per frame
    int dragsDone = 0;
    bool stuck = false; // no move was possible before the win

    bool finished() const; // won, stuck, or out of hearts
    bool lost() const;     // a lives puzzle with no hearts left

protected:
    void Update() override;

private:
    bool Settled() const;
    std::optional<Drag> drag_;
    int step_ = -1;
    int idleFrames_ = 0;
};

} // namespace Kestrim::Pazzim::Gameplay::Solver
