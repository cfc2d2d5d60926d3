/*
 * Works as a small state machine run once a frame: with drag_ empty it waits for the field to come
 * to rest and picks the next drag, and with drag_ set it sends one pointer event for it. step_
 * counts the frames since the pointer went down. Pieces are touched only through the input queue.
 */
#include "gameplay/solver/AutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/tween/Tween.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"

namespace Kestrim::Pazzim::Gameplay::Solver {

namespace {
constexpr int kSettleFrames = 3; // quiet frames before the next drag
} // namespace

bool AutoPlayer::finished() const {
    const StandardGameRules* r = rules.get();
    return stuck || !r || r->isGameWin || lost();
}

bool AutoPlayer::lost() const {
    const StandardGameRules* r = rules.get();
    return r && r->isForLives && r->heartsCount <= 0;
}

bool AutoPlayer::Settled() const {
    const StandardGameRules* r = rules.get();
    if (!r || !r->isGameStarted || PieceTouchDetector::LOCK) return false;
    for (const PuzzlePiece* p : r->LivePieces())
        if (Engine::Tweens::IsTweening(p->gameObject())) return false;
    return true;
}

void AutoPlayer::Update() {
    if (!drag_) {
        if (finished()) return;
        // One unsettled frame resets the count, so the quiet frames must come in a row.
        idleFrames_ = Settled() ? idleFrames_ + 1 : 0;
        if (idleFrames_ < kSettleFrames) return;
        idleFrames_ = 0;
        // If no wrong trade exists, wrongMoves keeps its value and a solving drag goes out
        // instead.
        drag_ = wrongMoves > 0 ? WrongDrag(*rules) : std::nullopt;
        if (drag_)
            --wrongMoves;
        else
            drag_ = NextDrag(*rules);
        if (!drag_) {
            stuck = true;
            return;
        }
        step_ = 0;
        Engine::Input::PushPointer({pointerId, drag_->from, Engine::PointerPhase::Down});
        return;
    }
    ++step_;
    // With 8 steps the moves run from t = 1/8 to 1, then the ninth frame lifts the pointer.
    if (step_ <= stepsPerDrag) {
        const float t = static_cast<float>(step_) / static_cast<float>(stepsPerDrag);
        Engine::Input::PushPointer(
            {pointerId, Engine::Vector2::Lerp(drag_->from, drag_->to, t), Engine::PointerPhase::Move});
        return;
    }
    Engine::Input::PushPointer({pointerId, drag_->to, Engine::PointerPhase::Up});
    drag_.reset();
    ++dragsDone;
}

} // namespace Kestrim::Pazzim::Gameplay::Solver
