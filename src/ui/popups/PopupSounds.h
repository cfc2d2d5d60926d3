#pragma once
// The effects the popups play at the moments the game's look asks for: a button's click, the win
// jingle. Nothing plays before the sound manager exists.
namespace Kestrim::Pazzim::UI {

inline constexpr const char* ClickSound = "click";
void PlaySound(const char* name);

} // namespace Kestrim::Pazzim::UI
