/*
 * Registers two tour stops that put sample banners on screen through the notifications manager.
 * Each stop hands Tour::Add a function that queues banners with Show, a check made with Ready, and
 * Hide to clear them away. The three share no state of their own: they meet through the manager's
 * singleton and its list of notifications.
 */
#include "player/notifications/BannerTourStops.h"

#include "common/localization/LocalizationManager.h"
#include "common/tour/Tour.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "player/notifications/InGameNotificationsManager.h"

#include <utility>
#include <vector>

namespace Kestrim::Pazzim::Core::Managers {
namespace {

// Without a localization manager or a translation the key itself is shown, so a banner's text is
// not left blank.
std::string Localized(const char* key) {
    auto* localization = Tamrook::Localization::LocalizationManager::instance();
    std::string text = localization ? localization->GetLocalizedString(key) : "";
    return text.empty() ? key : text;
}

// Creates the banner layer on first use and initializes it once. The instance is looked up again
// after the template is instantiated and can still be null, so callers must test the result.
InGameNotificationsManager* Layer() {
    if (!InGameNotificationsManager::instance())
        if (auto view = Engine::Resources::LoadTemplate("Notifications/InGameNotifications"))
            view->Instantiate();
    auto* manager = InGameNotificationsManager::instance();
    if (manager && !manager->isInitialized()) manager->Initialize();
    return manager;
}

// Queues one banner per (grade, title key); they are shown at once by Ready.
void Show(const std::vector<std::pair<int, const char*>>& banners) {
    auto* manager = Layer();
    if (!manager) return;
    for (const auto& [grade, titleKey] : banners) {
        // A fresh achievement that carries only the grade; its other fields keep their defaults.
        // The banner's title is the fixed "complete" text, and the pair's title key fills the
        // description.
        auto achievement = std::make_shared<Pazzim::Models::AchievementItemModel>();
        achievement->currentGrade = grade;
        auto model = std::make_shared<Pazzim::Models::InGameNotificationModel>();
        model->title = Localized("key_achievement_complete");
        model->description = Localized(titleKey);
        model->achievement = achievement;
        manager->ScheduleNotification(model);
    }
}

// Has an effect besides its answer: it activates banners that are still inactive and returns false
// for that call. Only a call that finds them active already returns true, so with two inactive
// banners the first call shows both and a later one can succeed.
bool Ready(size_t count) {
    auto* manager = InGameNotificationsManager::instance();
    if (!manager || manager->Notifications().size() < count) return false;
    bool shown = true;
    for (const auto& banner : manager->Notifications())
        if (banner && !banner->gameObject()->activeSelf()) {
            manager->AddNotification(banner.get()); // no waiting for the tour
            shown = false;
        }
    return shown;
}

// Removes the banners but keeps the manager and its holder, so the next stop can use the same
// layer.
void Hide(const Tour::Stage&) {
    auto* manager = InGameNotificationsManager::instance();
    if (!manager || !manager->notificationsHolder) return;
    Engine::GameObject* holder = manager->notificationsHolder.get();
    for (int i = 0; i < holder->childCount(); ++i)
        Engine::Object::Destroy(holder->GetChild(i));
}

} // namespace

void RegisterBannerTourStops() {
    // The number given to Ready must not exceed the pairs given to Show: with one banner queued in
    // an empty list, Ready(2) would stay false.
    Tour::Add({"banner", Tour::Order::Views, nullptr,
               [](const Tour::Stage&) {
                   Show({{2, "key_achievement_collect_stars_title"}});
               },
               [] { return Ready(1); }, 30, Hide});
    Tour::Add(
        {"banners_two", Tour::Order::Views, nullptr,
         [](const Tour::Stage&) {
             Show({{0, "key_achievement_daily_streak_title"}, {4, "key_achievement_complete_events_title"}});
         },
         [] { return Ready(2); }, 30, Hide});
}

} // namespace Kestrim::Pazzim::Core::Managers
