// The tutorial pointer of StandardGameRules: a hand that, on the very first level, shows a piece
// being pressed, dragged to its home place and let go, over and over until the player picks a
// piece.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "gameplay/GameplayField.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"

namespace Kestrim::Pazzim::Gameplay {

namespace {
using Engine::Vector3;

constexpr float kSizeShare = 0.7f;     // of the piece's size: how far from its centre the hand works
constexpr float kStartOffset = 0.75f;  // where the hand appears, in those sizes down and left
constexpr float kPressOffset = 0.25f;  // where it presses and lets go
constexpr float kPressedScale = 0.95f; // the hand's scale while it presses

Vector3 Offset(Vector3 at, Vector3 size, float by) {
    return {at.x - by * size.x, at.y - by * size.y, 0};
}

void StopHand(Engine::UI::Image* pointer) {
    Engine::Tweens::Kill(pointer->gameObject(), true); // its moves and scales, completed
    Engine::Tweens::Kill(pointer);                     // its fades
}
} // namespace

void StandardGameRules::ShowTutorialPointer(int index) {
    // One loop at a time: a new one replaces the hand of the last.
    StopCoroutine(pointerLoop_);
    if (Engine::UI::Image* pointer = iface ? iface->Pointer.get() : nullptr) StopHand(pointer);
    pointerLoop_ = StartCoroutine(PointerLoop(index));
}

void StandardGameRules::HidePointer() {
    if (isPiecePicked) return;
    isPiecePicked = true;
    StopCoroutine(pointerLoop_);
    if (Engine::UI::Image* pointer = iface ? iface->Pointer.get() : nullptr) {
        StopHand(pointer);
        pointer->gameObject()->SetActive(false);
    }
}

Engine::Routine StandardGameRules::PointerLoop(int index) {
    while (true) {
        PuzzlePiece* piece = index >= 0 && index < static_cast<int>(pieces.size())
                                 ? pieces[static_cast<size_t>(index)].get()
                                 : nullptr;
        Engine::UI::Image* pointer = iface ? iface->Pointer.get() : nullptr;
        if (!piece || piece->IsAtHome() || !pointer) co_return;
        Engine::GameObject* hand = pointer->gameObject();
        hand->SetActive(true);
        pointer->color = {1, 1, 1, 0};
        pointer->sprite = iface->TutorialPointer1;

        const Engine::Rect r = piece->transform().rect();
        const GameplayField* field = gamePlayField.get();
        const Vector3 scale = field ? field->transform().lossyScale() : Vector3::one();
        const Vector3 size{r.width * scale.x * kSizeShare, r.height * scale.y * kSizeShare, 0};

        hand->transform().SetPosition(Offset(piece->transform().position(), size, kStartOffset));
        hand->transform().localScale = {kPressedScale, kPressedScale, 1};
        Engine::UI::DOFade(pointer, 1, 0.75f).SetDelay(0.25f);
        co_await Engine::Seconds{1.0f};
        Engine::Tweens::DOScale(hand, 1, 0.15f).SetDelay(0.15f);
        co_await Engine::Seconds{0.3f};
        Engine::Tweens::DOMove(hand, Offset(piece->transform().position(), size, kPressOffset), 0.75f)
            .SetDelay(0.25f);
        co_await Engine::Seconds{1.0f};
        pointer->sprite = iface->TutorialPointer2; // the press
        Engine::Tweens::DOScale(hand, kPressedScale, 0.15f);
        co_await Engine::Seconds{0.15f};
        Engine::Tweens::DOMove(hand, Offset(piece->Position, size, kPressOffset), 0.75f).SetDelay(0.25f);
        co_await Engine::Seconds{1.0f};
        pointer->sprite = iface->TutorialPointer1; // the release
        Engine::Tweens::DOScale(hand, 1, 0.15f);
        co_await Engine::Seconds{0.15f};
        Engine::UI::DOFade(pointer, 0, 0.25f).SetDelay(0.25f);
        co_await Engine::Seconds{0.5f};
        if (isPiecePicked) {
            hand->SetActive(false);
            co_return;
        }
    }
}

} // namespace Kestrim::Pazzim::Gameplay
