#include "gameplay/RegisterGameplayComponents.h"

#include "engine/resources/Template.h"
#include "engine/ui/SortingLayer.h"
#include "gameplay/GameplayField.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/PieceMesh.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/input/PieceTouchDetector.h"

namespace Kestrim::Pazzim::Gameplay {

void RegisterGameplayComponents() {
    Engine::ComponentRegistry::Add<GameplayField>("GameplayField");
    Engine::ComponentRegistry::Add<PuzzlePiece>("PuzzlePiece");
    Engine::ComponentRegistry::Add<PieceMesh>("PieceMesh");
    Engine::ComponentRegistry::Add<PieceTouchDetector>("PieceTouchDetector");
    Engine::ComponentRegistry::Add<GameplayInterface>("GameplayInterface");
    // Pieces on the field draw above the default layer; a piece being moved above them all.
    Engine::SortingLayer::IndexOf("PuzzlesOnField");
    Engine::SortingLayer::IndexOf("SelectedPuzzles");
}

} // namespace Kestrim::Pazzim::Gameplay
