#pragma once
// The time rules of the rate-the-game prompt: whole days since a stored en-US date-and-time text
// ("LastRateShowed", "LastRateCancelled"), counted in whole 24-hour days, not calendar days, so a
// decline at 23:59 blocks the prompt until 23:59 the next day.
#include "engine/core/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Kestrim::Pazzim::RateUpRules {

inline constexpr int MaxDeclines = 3;            // "CounterRate" at this or more: never again
inline constexpr int DaysBeforeUpdatePrompt = 7; // after an update, once the last prompt is older

// Whole days from the stored time to now (negative when the clock went back); nothing when the
// text is empty or not a date, which counts as no stored time.
std::optional<int64_t> WholeDaysSince(const std::string& storedText, const Engine::DateTime& now);

} // namespace Kestrim::Pazzim::RateUpRules
