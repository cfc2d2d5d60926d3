#pragma once
// Registers the outside-service layer with the engine, once: its process-wide state (the analytics
// flags, services and once-per-run log marks). Called only from start-up (RegisterGame).
namespace Kestrim::Pazzim {

void RegisterServices();

} // namespace Kestrim::Pazzim
