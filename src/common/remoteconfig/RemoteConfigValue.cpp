/*
 * Converts a configuration text to an integer, a number or a boolean. Each reader trims the text,
 * requires the whole remainder to match, and otherwise calls Fail, which throws with the key and
 * the text.
 */
#include "common/remoteconfig/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace Tamrook::ThirdParty {
namespace {
std::string Trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}
} // namespace

void RemoteConfigValue::Fail(const char* type) const {
    throw RemoteValueError("remote value \"" + key_ + "\" is not " + type + ": \"" + text_ + "\"");
}

int64_t RemoteConfigValue::LongValue() const {
    std::string t = Trimmed(text_);
    // std::from_chars takes no leading '+', so it is skipped here; a lone "+" is left in and
    // fails.
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    // The end check refuses leftovers such as "12abc" or "3.0"; a value too large for int64_t sets
    // ec.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) Fail("an integer");
    return value;
}

double RemoteConfigValue::DoubleValue() const {
    std::string t = Trimmed(text_);
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    double value = 0;
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    // std::from_chars also reads "inf" and "nan", which isfinite turns away.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        Fail("a number");
    return value;
}

bool RemoteConfigValue::BooleanValue() const {
    std::string t = Trimmed(text_);
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (t == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (t == no) return false;
    Fail("a boolean");
}

} // namespace Tamrook::ThirdParty
