/*
 * Closes the banner that the manager's Peek returns on a tap, and in LateUpdate switches the
 * object's graphics in or out of tap detection. CancelNotification takes a banner off the list at
 * once, so a second tap goes to the next shown banner while the first still fades.
 */
#include "player/notifications/InGameNotificationBackground.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "player/notifications/InGameNotificationsManager.h"

namespace Kestrim::Pazzim::Core::Managers {

void InGameNotificationBackground::CloseFirstNotification() {
    if (auto* manager = InGameNotificationsManager::instance())
        if (InGameNotification* banner = manager->Peek()) manager->CancelNotification(banner);
}

void InGameNotificationBackground::OnPointerClick(Engine::UI::PointerEventData&) {
    CloseFirstNotification();
}

void InGameNotificationBackground::LateUpdate() {
    auto* manager = InGameNotificationsManager::instance();
    const bool shown = manager && manager->Peek();
    std::vector<Engine::UI::Graphic*> graphics;
    gameObject()->GetComponents(graphics);
    for (auto* graphic : graphics)
        graphic->raycastTarget = shown;
}

} // namespace Kestrim::Pazzim::Core::Managers
