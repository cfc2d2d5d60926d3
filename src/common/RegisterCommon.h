#pragma once
// Registers the shared game layer with the engine, once: its component types (the sound,
// localization and routine managers) and its process-wide state (the flags of Main and of the
// outside-service manager, the remote-value service and its texts, crash reporting, the debug
// switches, the string tables). Called only from start-up (RegisterGame).
namespace Kestrim::Pazzim {

void RegisterCommon();

} // namespace Kestrim::Pazzim
