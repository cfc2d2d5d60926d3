#pragma once
// Registers the template component types of the puzzle field ("GameplayField", "PuzzlePiece",
// "PieceMesh", "PieceTouchDetector", "GameplayInterface") and the field's sorting layers.
namespace Kestrim::Pazzim::Gameplay {

void RegisterGameplayComponents();

} // namespace Kestrim::Pazzim::Gameplay
