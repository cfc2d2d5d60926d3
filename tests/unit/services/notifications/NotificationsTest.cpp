/*
 * Checks the come-back reminder from scheduling to what is left on disk, and the handling of an
 * app start from a notification. State is confirmed through newly built schedulers, which read the
 * saved file, so a change kept only in memory would fail. The last test replaces the shared
 * scheduler with one that reports such a start.
 */
#include "services/notifications/Notifications.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Engine::DateTime;
using Tamrook::Notifications::DesktopNotificationScheduler;
using Tamrook::Notifications::Notifications;

namespace {

class NotificationsTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
};

TEST_F(NotificationsTest, SchedulingTwiceLeavesOneReminderForTomorrowAtTenPastThree) {
    // Ten minutes before the new year, so tomorrow also changes the month and the year: the
    // reminder is due on 1 January 2028 at 15:10.
    Engine::Clock::SetNow({2027, 12, 31, 23, 50, 0, 0, Engine::DateTimeKind::Local});
    Notifications::ScheduleNotifications(true);
    Notifications::ScheduleNotifications(false);

    DesktopNotificationScheduler reread; // what the next run finds in the data folder
    ASSERT_EQ(reread.scheduled().size(), 1u);
    const auto& reminder = reread.scheduled()[0].second;
    EXPECT_EQ(reminder.FireTime, (DateTime{2028, 1, 1, 15, 10}));
    EXPECT_EQ(reminder.ChannelId, "default_quiltra_channel_id");
    EXPECT_EQ(reminder.Title, "Your puzzles miss you!");
    EXPECT_EQ(reminder.Text, "A new picture is waiting for you. Come back and solve it!");
    EXPECT_EQ(reminder.SmallIcon, "icon_0");
    EXPECT_EQ(reminder.LargeIcon, "icon_1");
    EXPECT_EQ(reminder.Number, 1);
    ASSERT_EQ(reread.channels().size(), 1u);
    EXPECT_EQ(reread.channels()[0].Name, "Quiltra Channel");
    EXPECT_EQ(reread.channels()[0].Description, "Generic notifications");
    EXPECT_EQ(reread.channels()[0].Importance, 3);

    Notifications::CancelNotifications();
    // A new scheduler reads the file again, which shows that cancelling was saved too.
    EXPECT_TRUE(DesktopNotificationScheduler().scheduled().empty());
}

TEST_F(NotificationsTest, ADamagedStateFileStartsWithNone) {
    // Text that isn't JSON, an entry that lacks its other members, and a member of the wrong type.
    // Each must give an empty list and not an exception.
    for (const char* text : {"not json", R"({"scheduled": [{"id": 1}]})", R"({"channels": 3})"}) {
        SCOPED_TRACE(text);
        TestSupport::TempFolder::Write(DesktopNotificationScheduler::StatePath(), text);
        DesktopNotificationScheduler scheduler;
        EXPECT_TRUE(scheduler.scheduled().empty());
        scheduler.SendNotification(Notifications::ComeBackReminder(Engine::Clock::Now()));
        EXPECT_EQ(DesktopNotificationScheduler().scheduled().size(), 1u) << "and writes a sound one";
    }
}

// A scheduler that reports the app was opened from a notification.
struct OpenedScheduler : DesktopNotificationScheduler {
    std::optional<Tamrook::Notifications::ScheduledNotification> GetLastIntentNotification() override {
        auto n = Notifications::ComeBackReminder(Engine::Clock::Now());
        // Differs from the reminder's usual text, so the check below proves that the message comes
        // from the notification that was opened.
        n.Text = "come back text";
        return n;
    }
};

TEST_F(NotificationsTest, OpeningFromANotificationKeepsItsText) {
    Notifications::CheckOpenedFromNotification();
    EXPECT_EQ(Kestrim::Pazzim::RemoteConfigUtil::LastPushMessage, "") << "a desktop opens from none";
    Tamrook::Notifications::Scheduler::SetInstance(std::make_shared<OpenedScheduler>());
    Notifications::CheckOpenedFromNotification();
    EXPECT_EQ(Kestrim::Pazzim::RemoteConfigUtil::LastPushMessage, "come back text");
}

} // namespace
