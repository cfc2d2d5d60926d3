/*
 * Turns a snapshot of the pieces into a verdict on one drop. DropCandidates copies shapes and
 * places out of the live pieces, and DecideDrop searches that copy and grades the nearest
 * neighbour; neither changes a piece. The target is an index into the list passed in, so the
 * caller's list must keep its order until the answer is used.
 */
#include "gameplay/DropDecision.h"

#include "engine/core/GameObject.h"
#include "gameplay/PuzzlePiece.h"

#include <cmath>
#include <limits>

namespace Kestrim::Pazzim::Gameplay {

namespace {
constexpr float kReachOfDiagonal = 0.35f;
} // namespace

bool DropCandidate::AtHome() const {
    return SamePlace(onField, home);
}

DropDecision DecideDrop(std::span<const DropCandidate> pieces, size_t dropped, Engine::Vector2 droppedSize) {
    DropDecision decision;
    // An index past the end, which includes any index into an empty list, gives the default:
    // Return with target -1.
    if (dropped >= pieces.size()) return decision;
    const Engine::Vector2 at = pieces[dropped].at;
    int nearest = -1;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i == dropped) continue;
        const float d = Engine::Vector2::Distance(at, pieces[i].at);
        if (d < best) { // strict: on equal distances the earlier piece stays
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    // For a 300 x 400 rect the diagonal is 500 and the reach 175: a neighbour at 174 counts, one
    // at 175 does not.
    const float reach =
        kReachOfDiagonal * std::sqrt(droppedSize.x * droppedSize.x + droppedSize.y * droppedSize.y);
    if (nearest < 0 || best >= reach) return decision;

    const DropCandidate& target = pieces[static_cast<size_t>(nearest)];
    decision.target = nearest;
    decision.targetAtHome = target.AtHome();
    // Only the nearest piece is judged; a piece of the same shape slightly farther off is ignored
    // even when it is within reach.
    if (target.type != pieces[dropped].type)
        decision.move = DropMove::ReturnFromOther;
    else
        decision.move = decision.targetAtHome ? DropMove::ReturnFromLockedTwin : DropMove::Trade;
    return decision;
}

std::vector<DropCandidate> DropCandidates(const std::vector<PuzzlePiece*>& pieces) {
    std::vector<DropCandidate> out;
    out.reserve(pieces.size());
    // Follows the member order of DropCandidate, home before onField; both are Vector3, so a swap
    // would still compile.
    for (const PuzzlePiece* p : pieces)
        out.push_back({p->type, p->transform().localPosition(), p->Position, p->PositionOnField});
    return out;
}

} // namespace Kestrim::Pazzim::Gameplay
