#pragma once
// Registers the gameplay layer with the engine, once: the component types of the field layouts,
// the sorting layers of the pieces, the solver's driver commands ("solve", "next_drag") and the
// process-wide state (the input lock and interpreter, the debug switch, the hooks of
// GameplayServices). Called only from start-up (RegisterGame).
namespace Kestrim::Pazzim {

void RegisterGameplay();

} // namespace Kestrim::Pazzim
