/*
 * Runs an endless relay of image pieces in which each finished move starts the next. Start records
 * where the pieces begin and launches the first; Fly moves one piece, and its completion callback,
 * OnMoveEnded, advances ActiveTween and calls Fly again.
 */
#include "ui/screens/loading/GameLoaderAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

namespace Kestrim::Pazzim::UI::Screens {

void GameLoaderAnimator::Deserialize(Engine::TemplateReader& reader) {
    reader.Refs("Pieces", Pieces);
    reader.Refs("Targets", Targets);
    // Fly uses a piece's index for Targets too, and OnMoveEnded takes a remainder by the piece
    // count, so the lists must match and not be empty.
    if (Pieces.empty() || Pieces.size() != Targets.size())
        reader.Error("'" + reader.self()->path() + "' needs as many 'Targets' as 'Pieces', at least one");
}

void GameLoaderAnimator::Start() {
    StartPositions.clear();
    for (size_t i = 0; i < Pieces.size(); ++i) {
        Engine::UI::Image* piece = Pieces[i].get();
        // A missing piece still gets an entry, which keeps StartPositions in step with Pieces.
        StartPositions.push_back(piece ? piece->transform().localPosition() : Engine::Vector3{});
        if (!piece) continue;
        piece->color = {1, 1, 1, 0};
        piece->gameObject()->SetActive(i == 0);
    }
    ActiveTween = 0;
    Fly(0);
}

void GameLoaderAnimator::Fly(int index) {
    Engine::UI::Image* piece = Pieces[static_cast<size_t>(index)].get();
    Engine::GameObject* target = Targets[static_cast<size_t>(index)].get();
    // Without a move there is no completion callback, so the relay ends here.
    if (!piece || !target) return;
    Engine::Tweens::DOMove(piece->gameObject(), target->transform().position(), MoveSeconds)
        .OnComplete([this] { OnMoveEnded(); });
    Engine::UI::DOFade(piece, 1, FadeSeconds);
}

void GameLoaderAnimator::OnMoveEnded() {
    const int count = static_cast<int>(Pieces.size());
    // Wraps around: with three pieces, 2 is followed by 0.
    ActiveTween = (ActiveTween + 1) % count;
    Engine::UI::Image* next = Pieces[static_cast<size_t>(ActiveTween)].get();
    if (!next) return;
    next->gameObject()->SetActive(true);
    // From the second lap on the piece still sits at its target, so it must be put back before
    // Fly.
    next->transform().SetLocalPosition(StartPositions[static_cast<size_t>(ActiveTween)]);
    Fly(ActiveTween);
    if (Engine::UI::Image* after = Pieces[static_cast<size_t>((ActiveTween + 1) % count)].get())
        Engine::UI::DOFade(after, 0, FadeSeconds);
}

} // namespace Kestrim::Pazzim::UI::Screens
