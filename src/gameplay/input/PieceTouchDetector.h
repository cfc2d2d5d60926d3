#pragma once
// Receives the pointer events of one piece, records what the pointer did in the piece's input
// state and hands the event to the screen's input interpreter. While the global LOCK is set every
// event is ignored.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

#include <functional>

namespace Kestrim::Pazzim::Gameplay {

class GameplayInputInterpreter;
class PuzzlePiece;

class PieceTouchDetector : public Engine::Behaviour,
                           public Engine::UI::IPointerDownHandler,
                           public Engine::UI::IPointerUpHandler,
                           public Engine::UI::IPointerClickHandler,
                           public Engine::UI::IBeginDragHandler,
                           public Engine::UI::IDragHandler,
                           public Engine::UI::IEndDragHandler {
public:
    static inline bool LOCK = false;                                 // all piece input is ignored
    static inline Engine::Ref<GameplayInputInterpreter> interpreter; // the screen's interpreter

    Engine::Ref<PuzzlePiece> Piece;
    bool lockState = false; // LOCK as seen at the last frame, for inspection
    std::function<void(PuzzlePiece*)> signal;

    void SetCallback(std::function<void(PuzzlePiece*)> callback) { signal = std::move(callback); }

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;
    void Update() override { lockState = LOCK; }

private:
    void Signal();
};

} // namespace Kestrim::Pazzim::Gameplay
