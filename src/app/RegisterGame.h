#pragma once
// Registers the whole game with the engine, once: every game folder's registration function, in
// layer order from the bottom (common, services, content, gameplay, ui), then the scenes. Start-up
// calls it after Engine::Init; so do the test fixtures and benchmarks that need game components,
// so that registration has one road.
namespace Kestrim::Pazzim {

void RegisterGame();

} // namespace Kestrim::Pazzim
