/*
 * The typed getters share one course: Missing settles an absent member, then the value's JSON type
 * is checked, and a mismatch is noted through Problem while the fallback is returned. A mismatch
 * does not throw, so a caller can read its fields in a row and test problem() once at the end.
 */
#include "player/models/RecordFields.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Kestrim::Pazzim::Core::Models {

// Only a reference is kept, so the record must outlive this reader.
RecordFields::RecordFields(const nlohmann::ordered_json& record) : record_(record) {
    if (!record_.is_object()) Problem("it is not an object");
}

// The pointer leads into the record itself and is valid only as long as the record is unchanged.
const nlohmann::ordered_json* RecordFields::Member(const char* name) const {
    if (!record_.is_object()) return nullptr;
    auto it = record_.find(name);
    return it == record_.end() || it->is_null() ? nullptr : &*it;
}

// The first problem wins; later ones are ignored.
void RecordFields::Problem(const std::string& text) {
    if (problem_.empty()) problem_ = text;
}

// With no "id" in the record, Int("id") returns 0 and notes nothing, while Int("id", std::nullopt)
// returns 0 and notes that "id" is missing.
bool RecordFields::Missing(const char* name, bool required) {
    if (Member(name)) return false;
    if (required) Problem(std::string("\"") + name + "\" is missing");
    return true;
}

int RecordFields::Int(const char* name, std::optional<int> fallback) {
    if (Missing(name, !fallback)) return fallback.value_or(0);
    const auto& v = *Member(name);
    if (v.is_number_integer()) {
        // is_number_integer also holds for unsigned values. One above INT64_MAX would turn
        // negative as int64_t, so it is capped, and the cap still fails the range test below.
        const int64_t n =
            v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX ? INT64_MAX : v.get<int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
    } else if (v.is_number_float()) { // 5.0 from a service that sends every number as a double
        const double d = v.get<double>();
        if (d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    }
    // Reached by 5.5, by 3000000000 and by texts: "5" is refused here, though
    // InventoryItem::ToInt32 accepts it.
    Problem(std::string("\"") + name + "\" is not a 32-bit whole number");
    return fallback.value_or(0);
}

double RecordFields::Number(const char* name, std::optional<double> fallback) {
    if (Missing(name, !fallback)) return fallback.value_or(0);
    const auto& v = *Member(name);
    // Whole numbers are accepted too and converted to double.
    if (v.is_number()) return v.get<double>();
    Problem(std::string("\"") + name + "\" is not a number");
    return fallback.value_or(0);
}

bool RecordFields::Bool(const char* name, std::optional<bool> fallback) {
    if (Missing(name, !fallback)) return fallback.value_or(false);
    const auto& v = *Member(name);
    if (v.is_boolean()) return v.get<bool>();
    Problem(std::string("\"") + name + "\" is not true or false");
    return fallback.value_or(false);
}

std::string RecordFields::Text(const char* name, std::optional<std::string> fallback) {
    if (Missing(name, !fallback)) return fallback.value_or("");
    const auto& v = *Member(name);
    if (v.is_string()) return v.get<std::string>();
    Problem(std::string("\"") + name + "\" is not a text");
    return fallback.value_or("");
}

} // namespace Kestrim::Pazzim::Core::Models
