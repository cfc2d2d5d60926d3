#pragma once
// Registers the player layer with the engine, once: its component types (the shop, achievements,
// tournaments and banner managers, the banner and its background), its driver commands, its tour
// stops and its process-wide state (the quest play-time timer, the tournament request flag, the
// banner selection event). Called only from start-up (RegisterGame).
namespace Kestrim::Pazzim {
void RegisterPlayer();
} // namespace Kestrim::Pazzim
