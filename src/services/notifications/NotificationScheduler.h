#pragma once
// The system's local notification scheduler behind a thin interface: channels, scheduled
// notifications, cancelling, and the notification that opened the app. The desktop implementation
// shows nothing while the game runs; it keeps its channels and the pending notifications in
// "notifications.json" of the writable data folder (rewritten whole at every change), so what was
// scheduled can be read after the run and survives to the next one.
#include "engine/core/Clock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tamrook::Notifications {

struct NotificationChannel {
    std::string Id, Name, Description;
    int Importance = 3; // none 0, low 2, default 3, high 4
    bool CanShowBadge = true;
};

struct ScheduledNotification {
    std::string Title, Text, SmallIcon, LargeIcon;
    int Number = 0;            // the badge number
    Engine::DateTime FireTime; // local time
    std::string ChannelId;
};

class INotificationScheduler {
public:
    virtual ~INotificationScheduler() = default;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual int SendNotification(const ScheduledNotification& notification) = 0; // its id
    // The notification the player tapped to open the app, if any.
    virtual std::optional<ScheduledNotification> GetLastIntentNotification() = 0;
};

class DesktopNotificationScheduler : public INotificationScheduler {
public:
    static constexpr const char* StateFile = "notifications.json";
    DesktopNotificationScheduler(); // reads the state a previous run left

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void CancelAllDisplayedNotifications() override {} // a desktop displays none
    void CancelAllScheduledNotifications() override;
    int SendNotification(const ScheduledNotification& notification) override;
    std::optional<ScheduledNotification> GetLastIntentNotification() override { return std::nullopt; }

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<std::pair<int, ScheduledNotification>>& scheduled() const { return scheduled_; }
    static std::string StatePath();

private:
    void Load();
    void Save() const;
    std::vector<NotificationChannel> channels_;
    std::vector<std::pair<int, ScheduledNotification>> scheduled_;
    int lastId_ = 0;
};

namespace Scheduler {
INotificationScheduler& Instance(); // the desktop implementation unless replaced
void SetInstance(std::shared_ptr<INotificationScheduler> scheduler);
} // namespace Scheduler

} // namespace Tamrook::Notifications
