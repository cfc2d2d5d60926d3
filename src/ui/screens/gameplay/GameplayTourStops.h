#pragma once
// The tour's stops of the gameplay screen, the loading screen and the level-failed popup: a game
// in progress, a lives puzzle down to one heart, the picture hint open, the first level's hand,
// the failed level.
namespace Kestrim::Pazzim::UI::Screens {

void RegisterGameplayTourStops();

} // namespace Kestrim::Pazzim::UI::Screens
