// The hints of StandardGameRules (the piece hint: a random free piece trades with the piece on its
// home; the picture hint: the whole picture shown over the field) and the save request, which keeps
// nothing: a game in progress is not restored.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/GameplayRandom.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"

#include <algorithm>

namespace Kestrim::Pazzim::Gameplay {

namespace {
constexpr float kHintSeconds = 0.333f;
}

// Draws a piece that is not at home, finds the piece standing on its home and lets the two trade
// places. OnResult may be empty; it gets false at once when there is no pair, and true only after
// the flight.
void StandardGameRules::UseHintPuzzles(std::function<void(bool)> OnResult) {
    auto result = [OnResult](bool traded) {
        if (OnResult) OnResult(traded);
    };
    // Needs its OnGameProcessing(false) on every way out: the return without a pair and the end of
    // the flight both call it, and a new early return must too.
    OnGameProcessing(true);
    std::vector<PuzzlePiece*> unplaced;
    for (PuzzlePiece* p : LivePieces())
        if (!p->IsAtHome()) unplaced.push_back(p);
    PuzzlePiece* first = nullptr;
    PuzzlePiece* second = nullptr;
    // A trade takes two pieces. The test also keeps size() - 1 from wrapping round on an empty
    // list.
    if (unplaced.size() > 1) {
        first = unplaced[std::uniform_int_distribution<size_t>(0, unplaced.size() - 1)(GameplayRandom())];
        // Compares the occupied place with the drawn piece's home. If A stands on place 3 with its
        // home at 5 and C stands on 5, then A flies to 5 and C to 3.
        for (PuzzlePiece* p : LivePieces())
            if (p != first && SamePlace(p->PositionOnField, first->Position)) {
                second = p;
                break;
            }
    }
    if (!second) {
        result(false);
        OnGameProcessing(false);
        return;
    }
    first->ToForeground();
    second->ToForeground();
    SortPieces();
    // Copied before the flight, because the completion overwrites both PositionOnField values and
    // still needs the old ones.
    const Engine::Vector3 firstFrom = first->PositionOnField, secondFrom = second->PositionOnField;
    Engine::Tweens::DOMove(first->gameObject(), secondFrom, kHintSeconds);
    Engine::Tweens::DOMove(second->gameObject(), firstFrom, kHintSeconds)
        .OnComplete([this, self = Engine::Ref<StandardGameRules>(this), f = Engine::Ref<PuzzlePiece>(first),
                     s = Engine::Ref<PuzzlePiece>(second), firstFrom, secondFrom, result] {
            if (!self || !f || !s) return;
            // The callback hangs on the second piece's tween alone, so both pieces are first put
            // exactly on their end places. PositionOnField is then read back from there, which the
            // home tests below rely on.
            s->transform().SetPosition(firstFrom);
            f->transform().SetPosition(secondFrom);
            s->PositionOnField = s->transform().position();
            f->PositionOnField = f->transform().position();
            // While DebugFixActive holds, the trade only moves the pieces: nothing is locked or
            // counted and no win is checked.
            if (!DebugFixActive()) {
                if (s->IsAtHome()) s->LockTouches();
                if (f->IsAtHome()) {
                    OnPiecePlaced();
                    f->LockTouches();
                }
                isPiecePicked = false;
                CheckWin();
            }
            result(true);
            OnGameProcessing(false);
        });
}

// The preview's own active flag is the state, so each call flips it. The two button shadows take
// opposite values and the icon follows. The shadows and the icon may be absent, and each is tested
// by itself.
bool StandardGameRules::UseHintPicture() {
    GameplayInterface* ui = iface.get();
    Engine::UI::Button* preview = ui ? ui->PicturePreview.get() : nullptr;
    // A field built in code has no preview; the call then changes nothing and still returns true.
    if (!preview) return true;
    const bool shown = !preview->gameObject()->activeSelf();
    preview->gameObject()->SetActive(shown);
    if (Engine::GameObject* o = ui->BtnHintPictureShadowActive.get()) o->SetActive(shown);
    if (Engine::GameObject* o = ui->BtnHintPictureShadow.get()) o->SetActive(!shown);
    if (Engine::UI::Image* icon = ui->BtnHintPictureIcon.get())
        icon->sprite = shown ? ui->BtnHintPictureIconActive : ui->BtnHintPictureIconNormal;
    return true;
}

// Refuses after a win, with no pieces on the field or while isSaving is set. True means that the
// request was accepted and savedProgress reset; the argument has no effect.
bool StandardGameRules::SaveGame(bool) {
    if (isGameWin || pieces.empty() || isSaving) return false;
    isSaving = true;
    savedProgress = 0;
    isSaving = false;
    return true;
}

} // namespace Kestrim::Pazzim::Gameplay
