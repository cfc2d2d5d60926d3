/*
 * Builds the reminder and its channel and passes them to whichever scheduler Scheduler::Instance
 * returns. No state is kept here, so each call to schedule starts by clearing what earlier calls
 * left.
 */
#include "services/notifications/Notifications.h"

#include "common/localization/Localized.h"
#include "common/remoteconfig/RemoteConfigUtil.h"

namespace Tamrook::Notifications {

NotificationChannel Notifications::Channel() {
    return {ChannelId, "Quiltra Channel", "Generic notifications", 3, true};
}

ScheduledNotification Notifications::ComeBackReminder(const Engine::DateTime& now) {
    ScheduledNotification n;
    n.Title = Localization::Localized("key_push_title_comeback");
    n.Text = Localization::Localized("key_push_comeback");
    n.SmallIcon = "icon_0";
    n.LargeIcon = "icon_1";
    n.Number = 1;
    // Date() drops the time of day before the offsets are added, so both 00:05 and 23:50 on 4 May
    // give 5 May at 15:10.
    n.FireTime = now.Date().AddDays(1).AddHours(15).AddMinutes(10);
    n.ChannelId = ChannelId;
    return n;
}

void Notifications::ScheduleNotifications(bool) {
    auto& scheduler = Scheduler::Instance();
    scheduler.RegisterNotificationChannel(Channel());
    scheduler.CancelAllDisplayedNotifications();
    // Has to come before SendNotification: it clears the previous reminder, and in the other order
    // it would remove the new one.
    scheduler.CancelAllScheduledNotifications();
    scheduler.SendNotification(ComeBackReminder(Engine::Clock::Now()));
}

void Notifications::CancelNotifications() {
    auto& scheduler = Scheduler::Instance();
    scheduler.CancelAllDisplayedNotifications();
    scheduler.CancelAllScheduledNotifications();
}

void Notifications::CheckOpenedFromNotification() {
    // Without an opening notification LastPushMessage keeps its value; the desktop scheduler
    // always takes this path.
    if (auto opened = Scheduler::Instance().GetLastIntentNotification())
        Kestrim::Pazzim::RemoteConfigUtil::LastPushMessage = opened->Text;
}

} // namespace Tamrook::Notifications
