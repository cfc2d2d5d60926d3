/*
 * Makes the gameplay layer known to the engine: its component types, the two sorting layers of the
 * pieces and the solver's commands. It also hands ProcessState three functions that clear the
 * static state of the touch detector, the rules and the service hooks. Those functions capture
 * nothing, since they touch static members only.
 */
#include "gameplay/RegisterGameplay.h"

#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"
#include "engine/ui/SortingLayer.h"
#include "gameplay/GameplayField.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/PieceMesh.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/GameplayInputInterpreter.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "gameplay/solver/SolverCommands.h"

namespace Kestrim::Pazzim {

void RegisterGameplay() {
    using namespace Gameplay;
    // The strings are the names that templates use for the components, so a rename has to be made
    // in both places.
    Engine::ComponentRegistry::Add<GameplayField>("GameplayField");
    Engine::ComponentRegistry::Add<PuzzlePiece>("PuzzlePiece");
    Engine::ComponentRegistry::Add<PieceMesh>("PieceMesh");
    Engine::ComponentRegistry::Add<PieceTouchDetector>("PieceTouchDetector");
    Engine::ComponentRegistry::Add<GameplayInterface>("GameplayInterface");
    Engine::ComponentRegistry::Add<StandardGameRules>("StandardGameRules");
    Engine::ComponentRegistry::Add<GameplayInputInterpreter>("GameplayInputInterpreter");
    // Pieces on the field draw above the default layer; a piece being moved above them all.
    Engine::SortingLayer::IndexOf("PuzzlesOnField");
    Engine::SortingLayer::IndexOf("SelectedPuzzles");
    Solver::RegisterSolverCommands();

    // The lock and the interpreter are cleared together, so input is neither left blocked nor
    // still routed to an old interpreter.
    Engine::ProcessState::Add("PieceTouchDetector.LOCK and interpreter", [] {
        PieceTouchDetector::LOCK = false;
        PieceTouchDetector::interpreter.reset();
    });
    Engine::ProcessState::Add("StandardGameRules.DebugFixPieces",
                              [] { StandardGameRules::DebugFixPieces = false; });
    // A new static hook in GameplayServices has to be added here too, or it keeps its value when
    // the others are cleared.
    Engine::ProcessState::Add("GameplayServices hooks (the game's own services)", [] {
        GameplayServices::LayoutNames = nullptr;
        GameplayServices::PlayEffect = nullptr;
        GameplayServices::SendEvent = nullptr;
    });
}

} // namespace Kestrim::Pazzim
