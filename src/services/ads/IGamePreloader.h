#pragma once
// The popup manager's game preloader as the ad manager needs it: a blocking loading overlay
// raised while a rewarded request waits for a video. The popup manager sits in a higher layer, so
// start-up plugs its implementation into AdManager::GamePreloader; empty means nothing to show.
#include <functional>

namespace Tamrook::Ads {

class IGamePreloader {
public:
    virtual ~IGamePreloader() = default;
    // Shows the overlay (ignored while one shows); `callback` runs when it is hidden.
    virtual void ShowGamePreloader(bool autoHide, float timeoutSeconds, std::function<void()> callback) = 0;
    virtual void HideGamePreloader() = 0;
    virtual void RemovePreloaderCallback() = 0; // forgets the callback without running it
};

} // namespace Tamrook::Ads
