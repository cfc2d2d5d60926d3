#pragma once
// The tour's stops of the in-game banners: one banner, and two stacked, over whatever screen the
// tour shows at that point, in the tour's language.
namespace Kestrim::Pazzim::Core::Managers {
void RegisterBannerTourStops();
} // namespace Kestrim::Pazzim::Core::Managers
