#pragma once
// The rules of a picture puzzle: builds the field for a picture (layout, piece looks, holes,
// shuffle) over several frames, then turns drags and drops into trades, returns and locks, counts
// moves and hearts, and reports the win once.
#include "common/Constants.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/texture/Texture2D.h"
#include "gameplay/render/ShadeCache.h"

#include <functional>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Models {
class PuzzleItemModel;
}

namespace Kestrim::Pazzim::Gameplay {

class GameplayField;
class GameplayInterface;
class PuzzlePiece;

class StandardGameRules : public Engine::Behaviour {
public:
    static inline bool DebugFixPieces = false; // debug builds: drops never lock pieces
    static bool DebugFixActive() { return Constants::DEBUG_BUILD && DebugFixPieces; }

    Engine::Event<bool> OnPieceDragging;
    Engine::Event<bool> OnGameProcessing;
    Engine::Event<> OnPiecePlaced;
    Engine::Event<> OnGameWin;
    Engine::Event<bool> OnGameStarted; // isContinue

    bool isGameStarted = false;
    bool isGameWin = false;
    bool isSaving = false;
    bool isForLives = false;
    std::vector<Engine::Ref<PuzzlePiece>> pieces;
    int heartsCount = 3;
    int movesCount = 0;
    int savedProgress = 0;
    Engine::Ref<GameplayInterface> iface;
    Engine::TexturePtr texture;
    Engine::Ref<GameplayField> gamePlayField;
    std::string diffName;
    bool isPiecePicked = false;

    bool IsForLives() const { return isForLives; }
    void SetIsForLives(bool value) { isForLives = value; }
    int HeartsCount() const { return heartsCount; }
    void SetHeartsCount(int value) { heartsCount = value; }
    int MovesCount() const { return movesCount; }

    // Generation (the field for a picture).
    bool StartGame(Engine::TexturePtr picture, const Models::PuzzleItemModel& level);
    Engine::Routine Generate(std::vector<std::string> difficulties);
    GameplayField* GetField(const std::string& levelName);
    void SetTouchImage(PuzzlePiece* piece);
    void SortPieces();
    bool CanExit() const { return isGameStarted && !isGameWin; }
    void ReleasePieces();
    void Release();
    void SetCallbacks(std::function<void(PuzzlePiece*)> callback);

    // Moves.
    void DragPiece(PuzzlePiece* piece, float x, float y);
    void DropPiece(PuzzlePiece* piece, float x, float y);
    void PlacePiece(PuzzlePiece* piece);
    bool CheckWin();
    int GetPiecesOnRightPlacesCount() const;
    int GetProgressPercentage() const;

    // Hints, the tutorial pointer and saving.
    void UseHintPuzzles(std::function<void(bool)> OnResult);
    bool UseHintPicture(); // toggles the picture preview; always true
    // The hand that shows the piece at `index` of the list going home, in a loop until a piece is
    // picked (HidePointer); nothing for a missing piece or one at home.
    void ShowTutorialPointer(int index);
    void HidePointer();
    bool pointerRunning() const { return pointerLoop_.IsRunning(); }
    bool SaveGame(bool onlyProgress);

    // Pieces in list order that still exist.
    std::vector<PuzzlePiece*> LivePieces() const;

protected:
    void LateUpdate() override;

private:
    // A hole shows only while no piece rests on its place: the same-shaped piece standing there
    // hides it completely, so drawing it would only cost time.
    void UpdateHoleVisibility();
    void SetProgress(float value);
    void SetUpPiece(PuzzlePiece* piece);
    void FinishPieceSetUp(PuzzlePiece* piece);
    void MakeHole(PuzzlePiece* piece);
    void Shuffle();
    void ArrangeFirstLevel();
    void WiggleShowingMesh(PuzzlePiece* piece, std::function<void()> done = {});
    void FinishTrade(PuzzlePiece* dropped, PuzzlePiece* target, Engine::Vector3 droppedFrom,
                     Engine::Vector3 targetFrom);
    void UndoTrade(PuzzlePiece* dropped, PuzzlePiece* target);

    Engine::Routine PointerLoop(int index);

    Engine::MaterialPtr material_;  // shared by the pieces of the field
    Engine::Coroutine pointerLoop_; // the tutorial pointer's loop
    Render::ShadeCachePtr shades_;
};

} // namespace Kestrim::Pazzim::Gameplay
