/*
 * Each handler follows one pattern: leave if input is locked or the piece is gone, write the
 * piece's input state, pass the event to the shared interpreter, then call the signal callback.
 * The state is written first, so both receivers see the new value. LOCK and the interpreter are
 * static, so one setting affects the detectors of all pieces.
 */
#include "gameplay/input/PieceTouchDetector.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/input/GameplayInputInterpreter.h"

namespace Kestrim::Pazzim::Gameplay {

using Engine::UI::PointerEventData;

void PieceTouchDetector::Deserialize(Engine::TemplateReader& reader) {
    if (reader.Has("Piece")) reader.Ref("Piece", Piece);
}

void PieceTouchDetector::Awake() {
    // A reference read from the template wins; otherwise the piece on the same object is used.
    if (!Piece) Piece = GetComponent<PuzzlePiece>();
}

void PieceTouchDetector::Signal() {
    if (signal) signal(Piece.get());
}

void PieceTouchDetector::OnPointerDown(PointerEventData& e) {
    PuzzlePiece* piece = Piece.get();
    if (LOCK || !piece) return;
    piece->CurrentInputState = PieceInputState::Pick;
    if (auto* i = interpreter.get()) i->OnPieceDown(e, piece);
    Signal();
}

void PieceTouchDetector::OnBeginDrag(PointerEventData& e) {
    OnDrag(e);
}

void PieceTouchDetector::OnDrag(PointerEventData& e) {
    PuzzlePiece* piece = Piece.get();
    if (LOCK || !piece) return;
    piece->CurrentInputState = PieceInputState::Drag;
    if (auto* i = interpreter.get()) i->OnPieceDrag(e, piece);
    Signal();
}

// The end of a drag only passes on the last position and sends no signal. The drop itself comes
// from OnPointerUp, so calling OnPieceUp here too would risk a second drop.
void PieceTouchDetector::OnEndDrag(PointerEventData& e) {
    PuzzlePiece* piece = Piece.get();
    if (LOCK || !piece) return;
    piece->CurrentInputState = PieceInputState::Drop;
    if (auto* i = interpreter.get()) i->OnPieceDrag(e, piece);
}

void PieceTouchDetector::OnPointerUp(PointerEventData& e) {
    PuzzlePiece* piece = Piece.get();
    // A release ignored under LOCK leaves the interpreter holding its piece until its idle
    // countdown runs out.
    if (LOCK || !piece) return;
    piece->CurrentInputState = PieceInputState::Drop;
    if (auto* i = interpreter.get()) i->OnPieceUp(e, piece);
    Signal();
}

void PieceTouchDetector::OnPointerClick(PointerEventData&) {
    PuzzlePiece* piece = Piece.get();
    if (LOCK || !piece) return;
    piece->CurrentInputState = PieceInputState::Click;
    Signal();
}

} // namespace Kestrim::Pazzim::Gameplay
