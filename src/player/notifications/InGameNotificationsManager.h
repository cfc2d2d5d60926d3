#pragma once
// The in-game banners: each reached achievement grade queues one banner, which waits its delay,
// shows for its duration and closes by itself, on a tap on the notification background, or when
// start-up closes it after a tap on the banner. Nothing counts down while a popup is open or the
// win animation runs; waiting banners also hold while the loading screen is current. Template
// values: "notificationsHolder" (the object the banners are placed in), "Delay", "Duration",
// "AnimationOpenTime", "AnimationCloseTime" (seconds) and "achievementsGrade" (sprites).
#include "common/utils/SingletonBehaviour.h"
#include "player/notifications/IBannerGate.h"
#include "player/notifications/InGameNotification.h"

#include <memory>
#include <vector>

namespace Kestrim::Pazzim::Core::Managers {

class InGameNotificationsManager : public Utils::SingletonBehaviour<InGameNotificationsManager> {
public:
    static constexpr const char* BannerTemplatePath = "ListItems/InGameNotificationItemRenderer";
    static constexpr const char* BannerName = "InGameNotificationItemRenderer";

    void Initialize(); // an empty list; banners are counted down from now on
    bool isInitialized() const { return _isInitialized; }

    // Queues a banner for the model (ignored when one for the same achievement is queued or on
    // screen): copies the timings from the settings, then creates the banner, inactive, in the holder.
    void ScheduleNotification(std::shared_ptr<Pazzim::Models::InGameNotificationModel> model);
    void AddNotification(InGameNotification* banner);    // shows a waiting banner
    void CancelNotification(InGameNotification* banner); // closes a shown banner
    void CancelAllNotifications();                       // closes every shown banner; waiting ones stay
    void CancelNotifications() {}                        // nothing to do (kept for callers)
    bool HasScheduled() const;
    InGameNotification* Peek() const; // the shown banner nearest the start of the holder, or null
    void Dispose();

    const std::vector<Engine::Ref<InGameNotification>>& Notifications() const { return notifications; }

    Engine::Ref<Engine::GameObject> notificationsHolder;
    InGameNotificationSettings settings;
    std::shared_ptr<IBannerGate> gate; // set by start-up; empty holds nothing back

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Update() override;
    void OnInstanceDestroy() override { Dispose(); }

private:
    Engine::Routine CreateBanner(std::shared_ptr<Pazzim::Models::InGameNotificationModel> model);
    bool Queued(const Pazzim::Models::InGameNotificationModel& model) const;

    std::vector<Engine::Ref<InGameNotification>> notifications;
    std::vector<std::shared_ptr<Pazzim::Models::InGameNotificationModel>>
        loading; // banners whose template loads
    bool _isInitialized = false;
};

} // namespace Kestrim::Pazzim::Core::Managers
