#pragma once
// Registers the player folder's component types and process-wide state (docs/architecture.md).
namespace Kestrim::Pazzim {

void RegisterPlayer();

} // namespace Kestrim::Pazzim
