/*
 * Lets the banner and advert managers reach popups and navigation through interfaces declared in
 * their own layers. The adapters hold no state: each call looks the UI manager up afresh, so none
 * keeps a pointer that could go stale. Without that manager, questions are answered with false and
 * requests do nothing.
 */
#include "app/main/LowerLayerPlugs.h"

#include "player/notifications/InGameNotificationsManager.h"
#include "services/ads/AdManager.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/popups/PopupsManager.h"

#include <memory>

namespace Kestrim::Pazzim {
namespace {
using UI::PopupsManager;
} // namespace

bool BannerGate::AnyPopupOpen() const {
    const PopupsManager* popups = PopupsManager::instance();
    return popups && popups->HasActivePopups();
}

bool BannerGate::OnLoadingScreen() const {
    const auto* navigation = UI::ScreenNavigationManager::instance();
    return navigation && navigation->CurrentState == UI::MainScreensStates::LoadingScreenState;
}

void GamePreloader::ShowGamePreloader(bool autoHide, float timeoutSeconds, std::function<void()> callback) {
    // With no popup manager the callback is dropped without being called.
    if (PopupsManager* popups = PopupsManager::instance())
        popups->ShowGamePreloader(autoHide, timeoutSeconds, std::move(callback));
}

void GamePreloader::HideGamePreloader() {
    if (PopupsManager* popups = PopupsManager::instance()) popups->HideGamePreloader();
}

void GamePreloader::RemovePreloaderCallback() {
    if (PopupsManager* popups = PopupsManager::instance()) popups->RemovePreloaderCallback();
}

void PlugLowerLayerInterfaces() {
    // A manager that does not exist yet is skipped, and stays unplugged until this is called
    // again.
    if (auto* banners = Core::Managers::InGameNotificationsManager::instance())
        banners->gate = std::make_shared<BannerGate>();
    if (auto* ads = Tamrook::Ads::AdManager::instance())
        ads->GamePreloader = std::make_shared<GamePreloader>();
}

} // namespace Kestrim::Pazzim
