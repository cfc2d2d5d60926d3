#pragma once
// What a drop does, decided apart from how it is shown: a pure function of the pieces in the rules'
// list order (which breaks ties), where each one stands at the moment of the drop (a piece still
// flying is measured where it is) and the home test. StandardGameRules::DropPiece animates the
// answer; locking and the heart penalty are decided when the movement ends.
#include "engine/core/Math.h"
#include "gameplay/PieceType.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Kestrim::Pazzim::Gameplay {

class PuzzlePiece;

// One piece as the decision sees it.
struct DropCandidate {
    PieceType type = PieceType::Square;
    Engine::Vector2 at;      // its local position (x, y) now
    Engine::Vector3 home;    // Position: its home place
    Engine::Vector3 onField; // PositionOnField: the place it occupies
    bool AtHome() const;     // the home test: onField and home agree in x and y
};

enum class DropMove {
    Return,               // no other piece within reach: the dropped piece flies back
    ReturnFromOther,      // the nearest piece has another shape: it wiggles, the dropped piece flies back
    ReturnFromLockedTwin, // the nearest piece has the same shape and is home: it wiggles, the dropped one
                          // flies back
    Trade,                // the nearest piece has the same shape and is free: the two trade places
};

struct DropDecision {
    DropMove move = DropMove::Return;
    int target = -1; // index of the nearest other piece within reach; -1 when none is
    bool targetAtHome = false;
};

// The nearest other piece to pieces[dropped] by local (x, y) distance, the earlier on a tie; it is
// within reach below 0.35 times the diagonal of the dropped piece's rect (droppedSize).
DropDecision DecideDrop(std::span<const DropCandidate> pieces, size_t dropped, Engine::Vector2 droppedSize);

// The candidates of live pieces, in their order.
std::vector<DropCandidate> DropCandidates(const std::vector<PuzzlePiece*>& pieces);

} // namespace Kestrim::Pazzim::Gameplay
