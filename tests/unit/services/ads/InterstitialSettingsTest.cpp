/*
 * Checks how the interstitial timers are read from a JSON table and which row applies on a given
 * day after install. The fixture tests drive the ad manager through a pinned clock: a table goes
 * in, and the row in force and the countdown are read back from static members that outlive each
 * call. The plain tests call the parser, the row selection and the day count directly, with no
 * clock involved.
 */
#include "services/ads/InterstitialSettings.h"
#include "services/ads/AdManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using Engine::DateTime;
using Tamrook::Ads::AdManager;
using Tamrook::Ads::InterstitialSettings;
using Tamrook::Ads::TimerSettings;

namespace {

class InterstitialTimersTest : public GameTest {};

const char* kTable = R"({"settings": [
    {"day": 0, "start_time": 10, "cooldown": 60, "cooldown_rewarded": 30},
    {"day": 3, "start_time": 20, "cooldown": 90, "cooldown_rewarded": 40},
    {"day": 7, "start_time": 0, "cooldown": 120, "cooldown_rewarded": 50}]})";

TEST_F(InterstitialTimersTest, TheRowInForceFollowsTheDaysSinceInstall) {
    // Installed half an hour before midnight, so even a small step forward changes the calendar
    // date.
    const DateTime install{2027, 3, 1, 23, 30, 0, 0, Engine::DateTimeKind::Local};
    struct Case {
        double daysLater;
        int day, startTime, cooldown;
    };
    // In increasing order: the row in force carries over from one call to the next.
    for (const Case& c : {Case{0, 0, 10, 60}, Case{0.1, 0, 10, 60}, // 23:30 -> 01:54 the next day: day 1
                          Case{3, 3, 20, 90}, Case{5, 3, 20, 90}, Case{7, 7, 0, 120}, Case{30, 7, 0, 120}}) {
        SCOPED_TRACE(c.daysLater);
        // The clock has to move before the table is applied, because the days since install are
        // counted up to the current time. Five days after install, the row for day 3 is reached
        // and the row for day 7 is not, so day 3 stays in force.
        Engine::Clock::SetNow(install.AddDays(c.daysLater));
        AdManager::ApplyTimersSettings(kTable, install);
        EXPECT_EQ(AdManager::TodaySettings.day, c.day);
        EXPECT_EQ(AdManager::TodaySettings.cooldown, c.cooldown);
        EXPECT_EQ(AdManager::InterstitialTimer, static_cast<float>(c.startTime));
    }
    Engine::Clock::UseSystemClock();
}

TEST_F(InterstitialTimersTest, ATextThatCannotBeReadKeepsTheTableInForce) {
    // Nine days after install, so the row for day 7 is in force before the unreadable texts
    // arrive, and any fallback to another row would show.
    Engine::Clock::SetNow({2027, 3, 10, 12, 0, 0, 0, Engine::DateTimeKind::Local});
    const DateTime install{2027, 3, 1};
    AdManager::ApplyTimersSettings(kTable, install);
    ASSERT_EQ(AdManager::InterstitialTimerSettings.settings.size(), 3u);
    // Besides broken JSON, these cover a wrong root or member type, a day given as text or as a
    // fraction, numbers too large for 32 bits or for a double, and a missing settings member. One
    // bad entry rejects the whole text.
    for (const char* bad : {"", "not json", "[]", R"({"settings": 5})", R"({"settings": [{"day": "3"}]})",
                            R"({"settings": [{"day": 1.5}]})", R"({"settings": [{"cooldown": 99999999999}]})",
                            R"({"settings": [{"day": 1e400}]})", R"({"other": []})"}) {
        SCOPED_TRACE(bad);
        AdManager::ApplyTimersSettings(bad, install);
        EXPECT_EQ(AdManager::InterstitialTimerSettings.settings.size(), 3u);
        EXPECT_EQ(AdManager::TodaySettings.day, 7);
    }
    Engine::Clock::UseSystemClock();
}

TEST(InterstitialSettings, BuiltInRowAndMissingMembers) {
    // The values stand in the order day, start_time, cooldown, cooldown_rewarded, so the built-in
    // row differs from zero in its last value.
    EXPECT_EQ(InterstitialSettings::BuiltIn().settings, (std::vector<TimerSettings>{{0, 0, 0, 30}}));
    EXPECT_EQ(AdManager::TodaySettings, (TimerSettings{0, 0, 0, 30}));
    auto parsed = InterstitialSettings::Parse(R"({"settings": [{"day": 2, "cooldown": 15}]})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->settings, (std::vector<TimerSettings>{{2, 0, 15, 0}})) << "missing members read as 0";
}

TEST(InterstitialSettings, SelectionTakesTheLatestReachedRowAndNeverAnEarlierDay) {
    // The rows are deliberately out of day order and hold day 5 twice, so the choice can't rest on
    // position alone.
    const std::vector<TimerSettings> rows = {{0, 1, 1, 1}, {5, 2, 2, 2}, {5, 3, 3, 3}, {2, 4, 4, 4}};
    EXPECT_EQ(Tamrook::Ads::SelectTodaySettings(rows, 6, {}).start_time, 3) << "the later of equal days";
    // On day 3 the rows for days 0 and 2 are reached; 2 is the higher, although it comes last in
    // the list.
    EXPECT_EQ(Tamrook::Ads::SelectTodaySettings(rows, 3, {}).start_time, 4);
    EXPECT_EQ(Tamrook::Ads::SelectTodaySettings(rows, 3, {5, 9, 9, 9}).start_time, 9)
        << "no reached row is at or above the day in force: it stays";
    // Two minutes apart but on different dates: calendar days are counted, not spans of 24 hours.
    EXPECT_EQ(Tamrook::Ads::DaysSinceInstall({2027, 3, 1, 23, 59}, {2027, 3, 2, 0, 1}), 1);
    // With the smallest date as install date the count is over 1900 years of days, which must come
    // out as a large positive number.
    EXPECT_GT(Tamrook::Ads::DaysSinceInstall(DateTime::MinValue(), {2027, 3, 2}), 700000);
}

} // namespace
