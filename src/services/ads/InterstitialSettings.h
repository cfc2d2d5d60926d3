#pragma once
// The interstitial pacing table: rows by days since install, each with the seconds before the first
// interstitial of the run, after an interstitial and after a rewarded advert. The remote value
// "interstitial_timers_settings" can replace the built-in one-row table.
#include "engine/core/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace Tamrook::Ads {

struct TimerSettings {
    int day = 0;                // days since install from which the row applies
    int start_time = 0;         // seconds before the first interstitial of the run
    int cooldown = 0;           // seconds after an interstitial
    int cooldown_rewarded = 30; // seconds after a rewarded advert
    bool operator==(const TimerSettings&) const = default;
};

struct InterstitialSettings {
    std::vector<TimerSettings> settings;

    static InterstitialSettings BuiltIn(); // one row: day 0, start 0, cooldown 0, after rewarded 30
    // {"settings": [{"day": 0, "start_time": 0, "cooldown": 0, "cooldown_rewarded": 30}, ...]};
    // missing members read as 0. Nothing when the text is empty, not JSON, or a member is not a
    // whole number that fits an int.
    static std::optional<InterstitialSettings> Parse(const std::string& json);
};

// Whole calendar days from the install date to today (times of day dropped).
int DaysSinceInstall(const Engine::DateTime& installDate, const Engine::DateTime& today);

// The row in force `days` after install: walking the rows in order, a row whose day is not above
// `days` and not below the current row's day takes over; with none, `current` stays.
TimerSettings SelectTodaySettings(const std::vector<TimerSettings>& rows, int days, TimerSettings current);

} // namespace Tamrook::Ads
