#pragma once
// The wall clock and a calendar date-time value. "Now" can be set and advanced by tests and the
// driver; local time follows the process time zone (TZ).
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time with millisecond precision, counted from 0001-01-01 00:00:00.
class DateTime {
public:
    DateTime() = default;
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime FromMilliseconds(int64_t ms, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime MinValue() { return {}; }
    static DateTime FromUnixSeconds(int64_t seconds); // UTC
    int64_t ToUnixSeconds() const;                    // reads the fields as UTC, no zone conversion

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    DayOfWeek dayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const; // midnight of the same day
    DateTimeKind Kind() const { return kind_; }
    int64_t TotalMilliseconds() const { return ms_; }

    DateTime AddMilliseconds(int64_t ms) const { return FromMilliseconds(ms_ + ms, kind_); }
    DateTime AddSeconds(double s) const { return AddMilliseconds(static_cast<int64_t>(s * 1000)); }
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400); }

    DateTime ToLocalTime() const;     // from UTC
    DateTime ToUniversalTime() const; // from local

    // Seconds from other to this (this - other).
    double SecondsSince(const DateTime& other) const { return static_cast<double>(ms_ - other.ms_) / 1000.0; }

    auto operator<=>(const DateTime& o) const { return ms_ <=> o.ms_; }
    bool operator==(const DateTime& o) const { return ms_ == o.ms_; }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

private:
    int64_t ms_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

namespace Clock {
DateTime Now(); // local time
DateTime UtcNow();
void SetNow(const DateTime& localNow);   // freezes the clock at this local time
void Advance(double seconds);            // moves a frozen or running clock forward
void UseSystemClock();                   // back to the real clock
void SetTimeZone(const std::string& tz); // e.g. "UTC", "Europe/Berlin"; empty: the system's
// Whether tz names a zone of the system's time-zone database ("Europe/Berlin", "UTC"); the empty
// name, the system's own zone, counts too. Anything else would silently read as UTC.
bool IsKnownTimeZone(const std::string& tz);
int64_t UtcOffsetSeconds(const DateTime& utc); // the local offset at that moment
// A local time written "2027-01-31T23:59:00" (the time of day may be left out); none when it is not one.
std::optional<DateTime> ParseIsoLocal(const std::string& text);
} // namespace Clock

} // namespace Engine
