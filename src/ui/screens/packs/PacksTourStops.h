#pragma once
// The packs screen's stops of the tour: its three tabs (the main line of a player a few levels in,
// the catalog with its carousel, a pack's puzzles), a locked coin pack, a locked advert pack part
// watched, an unlocked pack, and the unlock popup. The tour's UI root has no game behind it, so the
// stops bring up the catalog, the image loader and a shop with a player when they are missing, and
// put every stored value they change back afterwards.
namespace Kestrim::Pazzim::UI::Screens {

void RegisterPacksTourStops();

} // namespace Kestrim::Pazzim::UI::Screens
