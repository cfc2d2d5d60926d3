#pragma once
// The come-back reminder: a local notification for tomorrow at 15:10 on the channel
// "default_quiltra_channel_id", scheduled when the app is paused or left and cancelled when it
// returns, so at most one reminder is ever pending.
#include "services/notifications/NotificationScheduler.h"

namespace Tamrook::Notifications {

class Notifications {
public:
    static constexpr const char* ChannelId = "default_quiltra_channel_id";

    // Registers the channel again, cancels every notification and schedules the reminder.
    // `dailyCollected` does not change the outcome.
    static void ScheduleNotifications(bool dailyCollected);
    static void CancelNotifications(); // every displayed and scheduled notification
    // Opened by tapping a notification: its text becomes RemoteConfigUtil::LastPushMessage.
    static void CheckOpenedFromNotification();

    static NotificationChannel Channel();
    static ScheduledNotification ComeBackReminder(const Engine::DateTime& now); // fire time from `now`
};

} // namespace Tamrook::Notifications
