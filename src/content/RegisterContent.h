#pragma once
// Registers the content layer with the engine, once: its component types (the image loader) and
// its process-wide state (the picture server's base address, the loader's cache folder and place
// label). Called only from start-up (RegisterGame).
namespace Kestrim::Pazzim {

void RegisterContent();

} // namespace Kestrim::Pazzim
