/*
 * Writes dates as text and reads them back, giving an empty optional for text it cannot accept.
 * The two calendar parsers match the whole text against a pattern, turn the groups into numbers
 * and let Make refuse impossible dates. The ISO and first-launch forms go through UTC, so a stored
 * instant comes back in the local time of the device that reads it. ParseRegage undoes what
 * ToBinaryLocal packs, using the same masks.
 */
#include "common/utils/DateTexts.h"

#include <charconv>
#include <cstdio>
#include <regex>

namespace Kestrim::Utils {
namespace {
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr uint64_t kLocalMask = 0x8000000000000000ull;
// The last tick of year 9999 is below 2^62, so this mask cuts nothing from a valid date.
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;

std::optional<Engine::DateTime> Make(int year, int month, int day, int hour, int minute, int second) {
    // Year and month are tested before DaysInMonth is called with them. Negative hours, minutes
    // and seconds need no test because the patterns capture digits only.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > Engine::DateTime::DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return Engine::DateTime(year, month, day, hour, minute, second);
}

int Number(const std::ssub_match& m) {
    // A group that took no part in the match counts as 0, so a date without a time reads as
    // midnight. The patterns limit the groups passed here to four digits, which stoi can hold.
    return m.matched ? std::stoi(m.str()) : 0;
}
} // namespace

std::string FormatEnUsDateTime(const Engine::DateTime& d) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells them apart.
    int hour12 = d.Hour() % 12 == 0 ? 12 : d.Hour() % 12;
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", d.Month(), d.Day(), d.Year(), hour12,
                  d.Minute(), d.Second(), d.Hour() < 12 ? "AM" : "PM");
    return text;
}

std::string FormatInvariantDateTime(const Engine::DateTime& d) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", d.Month(), d.Day(), d.Year(), d.Hour(),
                  d.Minute(), d.Second());
    return text;
}

std::optional<Engine::DateTime> ParseDateTime(const std::string& text) {
    static const std::regex monthFirst(
        R"(\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp])[Mm])?)?\s*)");
    static const std::regex yearFirst(
        R"(\s*(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?\s*)");
    std::smatch m;
    if (std::regex_match(text, m, monthFirst)) {
        int hour = Number(m[4]);
        if (m[7].matched) { // 12-hour clock
            if (hour < 1 || hour > 12) return std::nullopt;
            bool pm = m[7].str() == "P" || m[7].str() == "p";
            // The remainder turns 12 into 0 before the PM half is added: 12 AM gives 0, 12 PM
            // gives 12 and 4 PM gives 16.
            hour = hour % 12 + (pm ? 12 : 0);
        }
        return Make(Number(m[3]), Number(m[1]), Number(m[2]), hour, Number(m[5]), Number(m[6]));
    }
    if (std::regex_match(text, m, yearFirst))
        return Make(Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]), Number(m[5]), Number(m[6]));
    return std::nullopt;
}

std::string FormatIso8601Local(const Engine::DateTime& localTime) {
    const Engine::DateTime& d = localTime;
    // The offset is looked up for this date's own instant, not for the present, so summer and
    // winter dates can differ.
    const int64_t offset = Engine::Clock::UtcOffsetSeconds(d.ToUniversalTime());
    // The sign is printed separately, so the division works on a positive number: -12600 s gives 3
    // hours and 210 % 60 = 30 minutes, written -03:30.
    const int64_t magnitude = offset < 0 ? -offset : offset;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", d.Year(), d.Month(),
                  d.Day(), d.Hour(), d.Minute(), d.Second(), d.Millisecond(), offset < 0 ? '-' : '+',
                  static_cast<int>(magnitude / 3600), static_cast<int>(magnitude / 60 % 60));
    return text;
}

std::optional<Engine::DateTime> ParseIso8601(const std::string& text) {
    static const std::regex iso(
        R"(\s*(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,7}))?(Z|[+-]\d{2}:\d{2})?\s*)");
    std::smatch m;
    if (!std::regex_match(text, m, iso)) return std::nullopt;
    auto date = Make(Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]), Number(m[5]), Number(m[6]));
    if (!date) return std::nullopt;
    // Padding and cutting to three digits gives milliseconds: "5" becomes 500, "1234567" becomes
    // 123 and a missing fraction becomes 0.
    const std::string fraction = (m[7].str() + "000").substr(0, 3);
    Engine::DateTime value = date->AddMilliseconds(std::stoi(fraction));
    if (!m[8].matched)
        return Engine::DateTime::FromMilliseconds(value.TotalMilliseconds(), Engine::DateTimeKind::Local);
    const std::string zone = m[8].str();
    int64_t offset = 0;
    if (zone != "Z") {
        const int hours = std::stoi(zone.substr(1, 2)), minutes = std::stoi(zone.substr(4, 2));
        // Make does not see the offset, so its range is checked here; hours up to 14 are accepted.
        if (hours > 14 || minutes > 59) return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (zone[0] == '-' ? -1 : 1);
    }
    // Local time is UTC plus the offset, so the offset is taken off to reach UTC: 16:05:09+01:00
    // is 15:05:09 UTC, which is then converted to the device's zone.
    return Engine::DateTime::FromMilliseconds(value.TotalMilliseconds() - offset * 1000,
                                              Engine::DateTimeKind::Utc)
        .ToLocalTime();
}

int64_t ToBinaryLocal(const Engine::DateTime& localTime) {
    auto utcTicks =
        static_cast<uint64_t>(localTime.ToUniversalTime().TotalMilliseconds() * kTicksPerMillisecond);
    // The set top bit makes the signed result negative.
    return static_cast<int64_t>((utcTicks & kTicksMask) | kLocalMask);
}

std::string FormatRegage(const Engine::DateTime& localTime) {
    return std::to_string(ToBinaryLocal(localTime));
}

std::optional<Engine::DateTime> ParseRegage(const std::string& text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: from_chars stops at the first other character, so the end
    // check refuses trailing text, and leading spaces or a plus sign fail too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    auto bits = static_cast<uint64_t>(value);
    auto ms = static_cast<int64_t>(bits & kTicksMask) / kTicksPerMillisecond;
    // 62 bits can hold more ticks than year 9999 reaches, so larger marks are refused before a
    // date is made from them.
    if (ms > Engine::DateTime(9999, 12, 31, 23, 59, 59).TotalMilliseconds()) return std::nullopt;
    auto instant = Engine::DateTime::FromMilliseconds(ms, Engine::DateTimeKind::Utc);
    if (bits & kLocalMask) return instant.ToLocalTime();
    return Engine::DateTime::FromMilliseconds(ms); // a mark written without a kind
}

} // namespace Kestrim::Utils
