#pragma once
// Registers the outside-service layer with the engine, once: its component types (the ad and
// outside-service managers, the test advert, banner and consent views), the advert driver commands
// and its process-wide state (flags, services, queues, settings). Called only from start-up
// (RegisterGame).
namespace Kestrim::Pazzim {

void RegisterServices();

// Takes the outside-service clients down (the test ad network stops its thread), while the engine
// still stands; start-up calls it before the process exits.
void ShutdownServices();

} // namespace Kestrim::Pazzim
