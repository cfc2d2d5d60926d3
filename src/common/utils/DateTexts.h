#pragma once
// The date-and-time texts kept in stored preferences: the en-US general form ("3/7/2024 4:05:09 PM"),
// the invariant form ("03/07/2024 16:05:09"), the ISO 8601 form of the save documents
// ("2024-03-07T16:05:09.250+01:00") and the signed 64-bit first-launch mark.
#include "engine/core/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Kestrim::Utils {

std::string FormatEnUsDateTime(const Engine::DateTime& date);      // 3/7/2024 4:05:09 PM
std::string FormatInvariantDateTime(const Engine::DateTime& date); // 03/07/2024 16:05:09

// Reads month/day/year dates with an optional time (12-hour with AM/PM or 24-hour, seconds
// optional), and year-month-day dates ("2024-03-07 16:05:09", "2024-03-07T16:05:09"); both
// written forms above read back exactly. Anything else, or an impossible date, gives nothing.
std::optional<Engine::DateTime> ParseDateTime(const std::string& text);

// A local time as ISO 8601 with milliseconds and the local offset: 2024-03-07T16:05:09.250+01:00.
std::string FormatIso8601Local(const Engine::DateTime& localTime);
// Reads "yyyy-MM-ddTHH:mm:ss" with an optional fraction and an optional "Z" or "+hh:mm" offset,
// and gives the local time of that instant (a text without an offset is taken as local time).
// Anything else, or an impossible date, gives nothing.
std::optional<Engine::DateTime> ParseIso8601(const std::string& text);

// The first-launch mark: a local time kept as its UTC instant in 100-nanosecond ticks since
// 0001-01-01 in the low 62 bits, with the top bit set to mark local time, written as decimal text
// (so it starts with a minus sign).
int64_t ToBinaryLocal(const Engine::DateTime& localTime);
std::string FormatRegage(const Engine::DateTime& localTime);
std::optional<Engine::DateTime> ParseRegage(const std::string& text); // the local time of the mark

} // namespace Kestrim::Utils
