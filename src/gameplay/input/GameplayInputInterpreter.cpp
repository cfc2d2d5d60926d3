/*
 * Turns pointer events on pieces into drag and drop calls on the rules. A press stores the piece
 * and its offset from the pointer; drags and the release are accepted for that piece alone and add
 * the offset back. The release ends the hold, and an idle countdown clears it when no release
 * arrives.
 */
#include "gameplay/input/GameplayInputInterpreter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"

namespace Kestrim::Pazzim::Gameplay {

Engine::Vector3 GameplayInputInterpreter::ScreenToWorld(const Engine::UI::PointerEventData& e) {
    return {e.position.x, e.position.y, 0};
}

void GameplayInputInterpreter::OnPieceDown(const Engine::UI::PointerEventData& e, PuzzlePiece* piece) {
    if (touchedPiece) return;
    // Keeps the grabbed point under the finger: a piece at (300, 200) pressed at (310, 190) stores
    // (-10, 10), so a pointer at (400, 250) puts it at (390, 260).
    lastPiecePointerOffset = piece->transform().position() - ScreenToWorld(e);
    touchedPiece = piece;
}

void GameplayInputInterpreter::OnPieceDrag(const Engine::UI::PointerEventData& e, PuzzlePiece* piece) {
    if (!piece || touchedPiece.get() != piece) return;
    const Engine::Vector3 at = ScreenToWorld(e);
    if (StandardGameRules* r = rules.get())
        r->DragPiece(piece, at.x + lastPiecePointerOffset.x, at.y + lastPiecePointerOffset.y);
}

void GameplayInputInterpreter::OnPieceUp(const Engine::UI::PointerEventData& e, PuzzlePiece* piece) {
    if (!piece || touchedPiece.get() != piece) return;
    const Engine::Vector3 at = ScreenToWorld(e);
    if (StandardGameRules* r = rules.get())
        r->DropPiece(piece, at.x + lastPiecePointerOffset.x, at.y + lastPiecePointerOffset.y);
    // Cleared after the drop and even when the rules are gone, so the next press can take a piece.
    touchedPiece = nullptr;
}

void GameplayInputInterpreter::Update() {
    // A finger on the screen pauses the countdown, which later goes on from where it stood.
    if (Engine::Input::touchCount() > 0) return;
    timer -= Engine::Time::deltaTime();
    if (timer < 0) {
        touchedPiece = nullptr;
        timer = kResetSeconds;
        PieceTouchDetector::LOCK = false;
    }
}

} // namespace Kestrim::Pazzim::Gameplay
