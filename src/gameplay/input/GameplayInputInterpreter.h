#pragma once
// Tracks the one piece being handled, turns pointer positions into world positions with the grab
// offset kept, and drives the rules' drag and drop. A second finger cannot take a second piece.
// After two seconds without any finger down it forgets the piece and releases the input lock.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace Kestrim::Pazzim::Gameplay {

class PuzzlePiece;
class StandardGameRules;

class GameplayInputInterpreter : public Engine::Behaviour {
public:
    static constexpr float kResetSeconds = 2;

    Engine::Ref<StandardGameRules> rules;
    Engine::Ref<PuzzlePiece> touchedPiece;
    float timer = kResetSeconds;
    Engine::Vector3 lastPiecePointerOffset;

    void OnPieceDown(const Engine::UI::PointerEventData& e, PuzzlePiece* piece);
    void OnPieceDrag(const Engine::UI::PointerEventData& e, PuzzlePiece* piece);
    void OnPieceUp(const Engine::UI::PointerEventData& e, PuzzlePiece* piece);

    // The pointer's world position: canvas units are the field's world space.
    static Engine::Vector3 ScreenToWorld(const Engine::UI::PointerEventData& e);

protected:
    void Update() override;
};

} // namespace Kestrim::Pazzim::Gameplay
