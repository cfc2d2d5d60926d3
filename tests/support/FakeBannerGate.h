#pragma once
// A stand-in for what start-up plugs into the banner manager: whether a popup is open and whether
// the loading screen is current, set by the test.
#include "player/notifications/IBannerGate.h"

namespace TestSupport {

class FakeBannerGate : public Kestrim::Pazzim::Core::Managers::IBannerGate {
public:
    bool popupOpen = false;
    bool loadingScreen = false;
    bool AnyPopupOpen() const override { return popupOpen; }
    bool OnLoadingScreen() const override { return loadingScreen; }
};

} // namespace TestSupport
