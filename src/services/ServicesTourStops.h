#pragma once
// The tour's stops of the outside-service views: the consent form, a rewarded advert counting
// down, an interstitial that may be closed, and the banner over the current screen.
namespace Tamrook::ThirdParty {

void AddServicesTourStops();

} // namespace Tamrook::ThirdParty
