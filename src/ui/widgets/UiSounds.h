#pragma once
// The sound effect of every button, switch and row the player presses: "click" from the sound
// library. Silent when the sound manager does not exist (tests, the UI harness).
namespace Kestrim::Pazzim::UI::Widgets {

inline constexpr const char* ClickSound = "click";
void PlayClick();

} // namespace Kestrim::Pazzim::UI::Widgets
