#pragma once
// The tour's stop of start-up's own view: the splash scene as it shows while consent and the
// outside services start, before the main scene's splash with its progress bar takes over.
namespace Kestrim::Pazzim {

void AddStartupTourStops();

} // namespace Kestrim::Pazzim
