#pragma once
// The driver's read-out of the gameplay screen: "gameplay" answers what a player sees and what the
// screen keeps (the puzzle, its layout, hearts, moves, progress, the tutorial hand, the hint badge,
// the wins), or notFound when no gameplay screen is shown.
namespace Kestrim::Pazzim::UI::Screens {

void RegisterGameplayScreenCommands();

} // namespace Kestrim::Pazzim::UI::Screens
