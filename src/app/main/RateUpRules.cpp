/*
 * Turns a stored date text into the whole days passed since then, or into nothing when it cannot
 * be parsed.
 */
#include "app/main/RateUpRules.h"

#include "common/utils/DateTexts.h"

#include <cmath>

namespace Kestrim::Pazzim::RateUpRules {

std::optional<int64_t> WholeDaysSince(const std::string& storedText, const Engine::DateTime& now) {
    const auto stored = Utils::ParseDateTime(storedText);
    if (!stored) return std::nullopt;
    // Rounds towards zero: 47 hours give 1, and a clock set back 5 hours gives 0, not -1.
    return static_cast<int64_t>(std::trunc(now.SecondsSince(*stored) / 86400.0));
}

} // namespace Kestrim::Pazzim::RateUpRules
