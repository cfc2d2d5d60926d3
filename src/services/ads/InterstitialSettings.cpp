/*
 * Turns the remote pacing text into a table and picks the row for the player's current day.
 * Parsing is all or nothing, so a caller gets either a complete table or nothing. The day count
 * feeds the row choice, which starts from the row already in force.
 */
#include "services/ads/InterstitialSettings.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Tamrook::Ads {
namespace {
// A member as an int: absent is 0; false when present but not a whole number that fits.
bool ReadInt(const nlohmann::json& row, const char* name, int& out) {
    if (!row.contains(name)) {
        // An absent member overwrites the struct's default, so a row without "cooldown_rewarded"
        // gets 0 and not 30.
        out = 0;
        return true;
    }
    const auto& v = row[name];
    if (!v.is_number_integer()) return false;
    const auto n = v.get<int64_t>();
    // Tested before the signed range because a huge unsigned value can wrap: 18446744073709551615
    // would read as -1 and pass as an int.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return false;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
}
} // namespace

InterstitialSettings InterstitialSettings::BuiltIn() {
    return {{TimerSettings{}}};
}

std::optional<InterstitialSettings> InterstitialSettings::Parse(const std::string& json) {
    const auto document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("settings"))
        return std::nullopt;
    const auto& rows = document["settings"];
    if (!rows.is_array()) return std::nullopt;
    InterstitialSettings table;
    for (const auto& row : rows) {
        if (!row.is_object()) return std::nullopt;
        TimerSettings t;
        if (!ReadInt(row, "day", t.day) || !ReadInt(row, "start_time", t.start_time) ||
            !ReadInt(row, "cooldown", t.cooldown) || !ReadInt(row, "cooldown_rewarded", t.cooldown_rewarded))
            return std::nullopt;
        table.settings.push_back(t);
    }
    return table;
}

int DaysSinceInstall(const Engine::DateTime& installDate, const Engine::DateTime& today) {
    const double days = today.Date().SecondsSince(installDate.Date()) / 86400.0;
    // Clamped while still a double, since casting a value outside the int range is undefined. A
    // date before the install gives a negative count.
    return static_cast<int>(std::max<double>(std::numeric_limits<int>::min(),
                                             std::min<double>(std::numeric_limits<int>::max(), days)));
}

TimerSettings SelectTodaySettings(const std::vector<TimerSettings>& rows, int days, TimerSettings current) {
    // With rows for days 0, 3 and 7, `days` 5 and a current day of 0, row 0 and then row 3 take
    // over and 7 is skipped. Of two rows with the same day, the later wins.
    for (const auto& row : rows)
        if (row.day <= days && row.day >= current.day) current = row;
    return current;
}

} // namespace Tamrook::Ads
