#pragma once
// What the lower layers ask of the user interface, answered by the UI's managers: the banner gate
// (is a popup open, is the loading screen current) and the game preloader the ad manager raises
// while a rewarded advert loads. Main plugs them in once the managers exist.
#include "player/notifications/IBannerGate.h"
#include "services/ads/IGamePreloader.h"

namespace Kestrim::Pazzim {

class BannerGate : public Core::Managers::IBannerGate {
public:
    bool AnyPopupOpen() const override;    // the popup manager has a popup on show
    bool OnLoadingScreen() const override; // the navigation's state is the loading screen
};

class GamePreloader : public Tamrook::Ads::IGamePreloader {
public:
    void ShowGamePreloader(bool autoHide, float timeoutSeconds, std::function<void()> callback) override;
    void HideGamePreloader() override;
    void RemovePreloaderCallback() override;
};

// Sets both on the banner manager and the ad manager, where they exist.
void PlugLowerLayerInterfaces();

} // namespace Kestrim::Pazzim
