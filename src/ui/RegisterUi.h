#pragma once
// Registers the game's UI layer with the engine, once: the component types its templates name
// (the UI root's managers, screens, popups, widgets), its sorting layers, its driver commands and
// its stops of the tour. Called only from start-up (RegisterGame).
namespace Kestrim::Pazzim {

void RegisterUi();

} // namespace Kestrim::Pazzim
