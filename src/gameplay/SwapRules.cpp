// The moves of StandardGameRules: drag steps, drops, trades, returns, the lives penalty and the win.
// What a drop does is decided by DecideDrop (DropDecision.h); this file animates it.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "gameplay/DropDecision.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"

#include <algorithm>

namespace Kestrim::Pazzim::Gameplay {

using Engine::Ref;
using Engine::Vector3;

namespace {
// A trade and its undo each start two flights of this same length, which is why one completion
// handler can speak for both pieces.
constexpr float kMoveSeconds = 0.4f;
constexpr float kWinZoomSeconds = 1;
} // namespace

// Shows the mesh for the length of the rotation only. The callback holds a Ref, so a piece
// destroyed meanwhile is skipped, but done still runs if one was given.
void StandardGameRules::WiggleShowingMesh(PuzzlePiece* piece, std::function<void()> done) {
    piece->SetMeshVisible(true);
    piece->AnimateRotate([ref = Ref<PuzzlePiece>(piece), done = std::move(done)] {
        if (PuzzlePiece* p = ref.get()) p->SetMeshVisible(false);
        if (done) done();
    });
}

void StandardGameRules::DragPiece(PuzzlePiece* piece, float x, float y) {
    if (!piece) return;
    // A piece exactly on its home place is not moved: it wiggles, and the drag is never announced.
    if (piece->IsAtHomeExactly()) {
        WiggleShowingMesh(piece);
        return;
    }
    OnPieceDragging(true);
    piece->ToForeground();
    // Only x and y follow the pointer; z is kept, so dragging does not change the piece's depth.
    piece->transform().SetPosition({x, y, piece->transform().position().z});
}

// The release coordinates are unnamed because they are not needed: the decision rests on where the
// pieces stand now. Each outcome below adds one move, either here for a trade or inside PlacePiece
// for a return.
void StandardGameRules::DropPiece(PuzzlePiece* dropped, float, float) {
    if (!dropped) return;
    OnPieceDragging(false);
    GameplayServices::Effect("puzzle_drop");
    SortPieces();
    isPiecePicked = false;
    dropped->ToForeground();

    const std::vector<PuzzlePiece*> all = LivePieces();
    // The same list feeds both this search and DropCandidates, so the index in decision.target can
    // be turned back into a piece of it. Do not rebuild the list between these steps.
    const size_t index = static_cast<size_t>(std::find(all.begin(), all.end(), dropped) - all.begin());
    const Engine::Rect r = dropped->transform().rect();
    const DropDecision decision = DecideDrop(DropCandidates(all), index, {r.width, r.height});
    PuzzlePiece* target = decision.target >= 0 ? all[static_cast<size_t>(decision.target)] : nullptr;
    switch (decision.move) {
    case DropMove::Return:
        // PlacePiece starts a flight and returns at once. It reports OnGameProcessing(false) again
        // when the piece lands.
        PlacePiece(dropped);
        OnGameProcessing(false);
        return;
    case DropMove::ReturnFromOther:
        if (decision.targetAtHome)
            WiggleShowingMesh(target);
        else
            target->AnimateRotate();
        PlacePiece(dropped);
        OnGameProcessing(false);
        return;
    case DropMove::ReturnFromLockedTwin:
        WiggleShowingMesh(target);
        PlacePiece(dropped);
        return;
    case DropMove::Trade:
        break;
    }

    // A trade: both fly to the other's place.
    ++movesCount;
    target->ToForeground();
    // Both places are copied before the flights start, since FinishTrade overwrites
    // PositionOnField and needs the old value of each.
    const Vector3 droppedFrom = dropped->PositionOnField, targetFrom = target->PositionOnField;
    Engine::Tweens::DOMove(target->gameObject(), droppedFrom, kMoveSeconds);
    // Only the dropped piece's flight carries the completion. The Refs make it do nothing if the
    // rules or either piece is gone by then.
    Engine::Tweens::DOMove(dropped->gameObject(), targetFrom, kMoveSeconds)
        .OnComplete([this, self = Ref<StandardGameRules>(this), d = Ref<PuzzlePiece>(dropped),
                     t = Ref<PuzzlePiece>(target), droppedFrom, targetFrom] {
            if (self && d && t) FinishTrade(d.get(), t.get(), droppedFrom, targetFrom);
        });
}

// Makes the trade final once the pieces have landed: stores the new places, locks what came home,
// and either undoes a fruitless trade or ends the processing state.
void StandardGameRules::FinishTrade(PuzzlePiece* dropped, PuzzlePiece* target, Vector3 droppedFrom,
                                    Vector3 targetFrom) {
    SortPieces();
    // Sets the exact end positions instead of relying on where the flights left the pieces,
    // because the home checks below depend on them.
    dropped->transform().SetPosition(targetFrom);
    target->transform().SetPosition(droppedFrom);
    dropped->PositionOnField = dropped->transform().position();
    target->PositionOnField = target->transform().position();
    if (DebugFixActive()) return;

    const bool droppedHome = dropped->IsAtHome(), targetHome = target->IsAtHome();
    if (droppedHome) {
        OnPiecePlaced();
        dropped->LockTouches();
    }
    if (targetHome) target->LockTouches();
    // In a game for lives, a trade that brings neither piece home is taken back. One piece at home
    // is enough to let it stand.
    if (!droppedHome && !targetHome && isForLives)
        UndoTrade(dropped, target);
    else
        OnGameProcessing(false);
    // This comes after OnGameProcessing(false), because a win reports OnGameProcessing(true) and
    // that must be the last word. After a trade being undone it finds no new win, as neither piece
    // is home.
    CheckWin();
}

// Runs after FinishTrade has already swapped the stored places, so each piece's way back is the
// other's PositionOnField. Both pieces wiggle first, then fly.
void StandardGameRules::UndoTrade(PuzzlePiece* dropped, PuzzlePiece* target) {
    target->AnimateRotate();
    dropped->AnimateRotate([this, self = Ref<StandardGameRules>(this), d = Ref<PuzzlePiece>(dropped),
                            t = Ref<PuzzlePiece>(target)] {
        if (!self || !d || !t) return;
        // Neither PositionOnField may change until the flights are over: both targets are read
        // from these fields. For example, if A went from place 1 to place 2, B now stores place 1,
        // and that is where A flies.
        Engine::Tweens::DOMove(d->gameObject(), t->PositionOnField, kMoveSeconds);
        Engine::Tweens::DOMove(t->gameObject(), d->PositionOnField, kMoveSeconds)
            .OnComplete([this, self, d, t] {
                if (!self || !d || !t) return;
                d->PositionOnField = d->transform().position();
                t->PositionOnField = t->transform().position();
                // The heart is taken only when the pieces are back, so heartsCount still shows the
                // old value during the wiggle and the flight.
                --heartsCount;
                OnGameProcessing(false);
            });
    });
}

// Flies a piece back to its stored place. This counts as a move, just as a trade does.
void StandardGameRules::PlacePiece(PuzzlePiece* piece) {
    ++movesCount;
    Engine::Tweens::DOMove(piece->gameObject(), piece->PositionOnField, kMoveSeconds)
        .OnComplete([this, self = Ref<StandardGameRules>(this), ref = Ref<PuzzlePiece>(piece)] {
            PuzzlePiece* p = ref.get();
            if (!self || !p) return;
            p->transform().SetPosition(p->PositionOnField);
            // The stored place can itself be the home place, so a return may also lock the piece
            // and announce it as placed.
            if (!DebugFixActive() && p->IsAtHome()) {
                OnPiecePlaced();
                p->LockTouches();
            }
            OnGameProcessing(false);
        });
}

bool StandardGameRules::CheckWin() {
    // The flag makes the win events fire once; later calls just answer true.
    if (isGameWin) return true;
    // Without this, a field with no pieces would pass the loop below and count as won.
    if (pieces.empty()) return false;
    for (PuzzlePiece* p : LivePieces())
        if (!p->IsAtHome()) return false;
    isGameWin = true;
    if (GameplayInterface* ui = iface.get())
        if (Engine::GameObject* area = ui->ScalingArea.get()) {
            // Brings the area back to scale one and to its anchor origin, so any zoom or shift is
            // gone when the picture is complete.
            Engine::Tweens::DOScale(area, Vector3::one(), kWinZoomSeconds);
            Engine::Tweens::DOAnchorPos(area, {0, 0}, kWinZoomSeconds);
        }
    OnGameProcessing(true);
    OnGameWin();
    return true;
}

int StandardGameRules::GetPiecesOnRightPlacesCount() const {
    int count = 0;
    for (PuzzlePiece* p : LivePieces())
        count += p->IsAtHome() ? 1 : 0;
    return count;
}

int StandardGameRules::GetProgressPercentage() const {
    const auto all = LivePieces();
    if (all.empty()) return 0;
    // The cast cuts the fraction off: 7 of 9 pieces give 77, and 100 appears only when every live
    // piece is home.
    return static_cast<int>(100.f * static_cast<float>(GetPiecesOnRightPlacesCount()) /
                            static_cast<float>(all.size()));
}

} // namespace Kestrim::Pazzim::Gameplay
