/*
 * Represents date-times as a count of milliseconds from 0001-01-01 and supplies the current time
 * on that same scale. Calendar fields are worked out from the count on demand through a pair of
 * inverse day conversions. The current UTC moment comes from a frozen value if one is set,
 * otherwise from the system clock plus an offset; local time is then derived through the C
 * library's time zone. The frozen value, the offset and TZ are shared by the whole process.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

namespace Engine {
namespace {
constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kUnixEpochDays = 719162; // days from 0001-01-01 to 1970-01-01

// Days since 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's civil algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March so that the leap day falls at a year's end. 1970-01-01 becomes
    // year 1969 with day-of-year 306, giving 719468 days since 0000-03-01 and 719162 after the
    // final shift.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years step back by 399 first: year -1
    // must land in era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + kUnixEpochDays;
}

struct Civil {
    int year;
    unsigned month, day;
};

// Reverses DaysFromCivil: day 719162 gives era 4, year-of-era 369 and day-of-year 306, then month
// index 10, which maps to January 1, and the year goes up by one to 1970.
Civil CivilFromDays(int64_t days) {
    int64_t z = days - kUnixEpochDays + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Rounds down where plain division truncates: FloorDiv(-1, 1000) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::optional<int64_t> frozenUtcMs; // set by SetNow: the clock stands still
int64_t advanceMs = 0;              // added to the system clock by Advance
int64_t SystemUtcMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() +
           kUnixEpochDays * kMsPerDay;
}
// A frozen time hides the offset as well as the system clock, so Advance must change whichever of
// the two is in use.
int64_t CurrentUtcMs() {
    return frozenUtcMs ? *frozenUtcMs : SystemUtcMs() + advanceMs;
}
} // namespace

// The time parts are summed without a range check, so hour 24 gives midnight of the following day.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ms_(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kMsPerDay +
          ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond),
      kind_(kind) {}

// Negative counts become 0, so arithmetic that goes back past 0001-01-01 stops at MinValue.
DateTime DateTime::FromMilliseconds(int64_t ms, DateTimeKind kind) {
    DateTime d;
    d.ms_ = ms < 0 ? 0 : ms;
    d.kind_ = kind;
    return d;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return FromMilliseconds((seconds + kUnixEpochDays * 86400) * 1000, DateTimeKind::Utc);
}
int64_t DateTime::ToUnixSeconds() const {
    return FloorDiv(ms_, 1000) - kUnixEpochDays * 86400;
}

int DateTime::Year() const {
    return CivilFromDays(FloorDiv(ms_, kMsPerDay)).year;
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ms_, kMsPerDay)).month);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ms_, kMsPerDay)).day);
}
int DateTime::Hour() const {
    return static_cast<int>((ms_ % kMsPerDay) / 3600000);
}
int DateTime::Minute() const {
    return static_cast<int>((ms_ % 3600000) / 60000);
}
int DateTime::Second() const {
    return static_cast<int>((ms_ % 60000) / 1000);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ms_ % 1000);
}
// Day 719162 (1970-01-01) gives 719163 % 7 = 4, Thursday.
DayOfWeek DateTime::dayOfWeek() const {
    return static_cast<DayOfWeek>((FloorDiv(ms_, kMsPerDay) + 1) % 7); // 0001-01-01 was a Monday
}
int DateTime::DayOfYear() const {
    const int64_t days = FloorDiv(ms_, kMsPerDay);
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1)) + 1;
}
DateTime DateTime::Date() const {
    return FromMilliseconds(FloorDiv(ms_, kMsPerDay) * kMsPerDay, kind_);
}

bool DateTime::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DateTime::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// An Unspecified value is treated as UTC here, but as local time by ToUniversalTime.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return FromMilliseconds(ms_ + Clock::UtcOffsetSeconds(*this) * 1000, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset at the local moment: take it at the guessed UTC time, then correct once.
    int64_t offset = Clock::UtcOffsetSeconds(FromMilliseconds(ms_, DateTimeKind::Utc));
    // In Berlin on 2027-03-28, local 01:30 read as UTC lies after the change to summer time and
    // gives +2 h. Looking again at 23:30 UTC gives the right +1 h, hence 00:30 UTC.
    offset = Clock::UtcOffsetSeconds(FromMilliseconds(ms_ - offset * 1000, DateTimeKind::Utc));
    return FromMilliseconds(ms_ - offset * 1000, DateTimeKind::Utc);
}

namespace Clock {

DateTime UtcNow() {
    return DateTime::FromMilliseconds(CurrentUtcMs(), DateTimeKind::Utc);
}
DateTime Now() {
    return UtcNow().ToLocalTime();
}

// The argument is relabelled as Local first, so its fields count as local time whatever kind it
// carries.
void SetNow(const DateTime& localNow) {
    frozenUtcMs = DateTime::FromMilliseconds(localNow.TotalMilliseconds(), DateTimeKind::Local)
                      .ToUniversalTime()
                      .TotalMilliseconds();
}

void Advance(double seconds) {
    const auto ms = static_cast<int64_t>(seconds * 1000);
    if (frozenUtcMs)
        *frozenUtcMs += ms;
    else
        advanceMs += ms;
}

void UseSystemClock() {
    frozenUtcMs.reset();
    advanceMs = 0;
}

void SetTimeZone(const std::string& tz) {
    if (tz.empty())
        unsetenv("TZ");
    else
        setenv("TZ", tz.c_str(), 1);
    // localtime_r need not reread TZ by itself, so the new zone has to be loaded here.
    tzset();
}

bool IsKnownTimeZone(const std::string& tz) {
    if (tz.empty()) return true;
    if (tz.front() == '/' || tz.find("..") != std::string::npos) return false; // a name, never a path
    const char* dir = std::getenv("TZDIR");
    const std::filesystem::path file = std::filesystem::path(dir && *dir ? dir : "/usr/share/zoneinfo") / tz;
    std::error_code ec;
    // Rejects directories such as "Europe"; the error code form reports a missing file without
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && std::memcmp(magic, "TZif", sizeof magic) == 0;
}

// Positive east of UTC: 3600 for Berlin in winter.
int64_t UtcOffsetSeconds(const DateTime& utc) {
    const std::time_t t = static_cast<std::time_t>(utc.ToUnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

std::optional<DateTime> ParseIsoLocal(const std::string& text) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    // The count is tested first because y, mo and d are unset unless three fields were read. A
    // bare date keeps the zero time, and 2027-02-29 is refused because that month has 28 days.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3 && mo >= 1 &&
        mo <= 12 && d >= 1 && d <= DateTime::DaysInMonth(y, mo))
        return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local);
    return std::nullopt;
}

} // namespace Clock
} // namespace Engine
