#pragma once
// Registers the game's UI layer with the engine, once: the component types of its screens, popups,
// cells and widgets (today the progress widget). Called only from start-up (RegisterGame).
namespace Kestrim::Pazzim {

void RegisterUi();

} // namespace Kestrim::Pazzim
