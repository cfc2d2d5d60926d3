/*
 * Turns JSON text into checked C++ values and reports each mismatch it finds as a DocumentError
 * that names the place. Parse produces the document, a JsonFields wraps one object of it, and the
 * typed getters look fields up through Field or List. Field treats null as missing, which is how
 * the fallbacks come into play. Failed type and range checks in the getters end in Fail, which
 * throws, so the code after a check can rely on the type.
 */
#include "common/utils/JsonFields.h"

#include <cmath>
#include <limits>

namespace Kestrim::Utils {
namespace {

// A short excerpt of a value for an error message.
std::string Excerpt(const nlohmann::json& value) {
    std::string text = value.dump();
    // Cut text is 37 characters plus three dots, so an excerpt is at most 40 long.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

} // namespace

nlohmann::json JsonFields::Parse(const std::string& text, const std::string& source) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The more specific exception is caught first because it carries the byte position; the
        // handler below takes the library's other errors.
        throw DocumentError(source + ": not JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception& e) { // a number too large to hold, say
        throw DocumentError(source + ": not JSON (" + e.what() + ")");
    }
    // Valid JSON such as a list or a bare number is still refused, since fields are looked up by
    // name.
    if (!document.is_object())
        throw DocumentError(source + ": expected a JSON object, got " + Excerpt(document));
    return document;
}

// Only a reference to the object is kept, so the document must outlive this reader. Store the
// result of Parse in a variable before wrapping it.
JsonFields::JsonFields(const nlohmann::json& object, std::string place)
    : object_(object), place_(std::move(place)) {
    if (!object_.is_object()) throw DocumentError(place_ + ": expected an object, got " + Excerpt(object_));
}

bool JsonFields::Has(const char* key) const {
    return Field(key) != nullptr;
}

const nlohmann::json* JsonFields::Field(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    // Points into the document itself, so it is valid only while the document lives unchanged.
    return &*it;
}

const nlohmann::json* JsonFields::List(const char* key) const {
    const nlohmann::json* value = Field(key);
    // A missing list passes through as null, which Ints and Strings turn into an empty vector and
    // Each into no calls.
    if (value && !value->is_array()) Fail(PlaceOf(key), "a list", *value);
    return value;
}

std::string JsonFields::PlaceOf(const char* key) const {
    return place_ + "." + key;
}

std::string JsonFields::PlaceOf(const char* key, size_t index) const {
    return PlaceOf(key) + "[" + std::to_string(index) + "]";
}

void JsonFields::Fail(const std::string& where, const char* expected, const nlohmann::json& got) const {
    throw DocumentError(where + ": expected " + expected + ", got " + Excerpt(got));
}

int JsonFields::ToInt(const nlohmann::json& value, const std::string& where) const {
    double number = 0;
    if (value.is_number_integer()) {
        // Unsigned values are compared in their own type, because one above the int64_t range
        // would change its value in the signed read below. 3000000000 is refused here, -3000000000
        // by the range test at the end.
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
                Fail(where, "a 32-bit integer", value);
            return static_cast<int>(value.get<uint64_t>());
        }
        number = static_cast<double>(value.get<int64_t>());
    } else if (value.is_number_float()) {
        number = value.get<double>();
        // A float is accepted when it has no fraction: 3.0 reads as 3, while 3.5 is an error.
        if (std::floor(number) != number) Fail(where, "a whole number", value);
    } else {
        Fail(where, "an integer", value);
    }
    // A double holds every 32-bit integer exactly, so the comparison is exact at both limits. It
    // must come before the cast, which is undefined for a value out of range.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        Fail(where, "a 32-bit integer", value);
    return static_cast<int>(number);
}

int JsonFields::Int(const char* key, int fallback) const {
    const nlohmann::json* value = Field(key);
    return value ? ToInt(*value, PlaceOf(key)) : fallback;
}

float JsonFields::Float(const char* key, float fallback) const {
    const nlohmann::json* value = Field(key);
    if (!value) return fallback;
    if (!value->is_number()) Fail(PlaceOf(key), "a number", *value);
    const double number = value->get<double>();
    // Checked as a double before narrowing: 1e39 is a valid double but beyond the largest float,
    // about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        Fail(PlaceOf(key), "a number that fits", *value);
    return static_cast<float>(number);
}

bool JsonFields::Bool(const char* key, bool fallback) const {
    const nlohmann::json* value = Field(key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    // Only integers count here, so 1.0 is refused just as 2 or "true" is.
    if (value->is_number_integer() && (*value == 0 || *value == 1)) return *value == 1;
    Fail(PlaceOf(key), "true or false", *value);
}

std::string JsonFields::String(const char* key, const std::string& fallback) const {
    const nlohmann::json* value = Field(key);
    if (!value) return fallback;
    if (!value->is_string()) Fail(PlaceOf(key), "a text", *value);
    return value->get<std::string>();
}

std::vector<int> JsonFields::Ints(const char* key) const {
    std::vector<int> out;
    // One bad element throws and the whole list is lost; the index in the place, such as key[2],
    // tells which one it was.
    if (const nlohmann::json* list = List(key))
        for (size_t i = 0; i < list->size(); ++i)
            out.push_back(ToInt((*list)[i], PlaceOf(key, i)));
    return out;
}

std::vector<std::string> JsonFields::Strings(const char* key) const {
    std::vector<std::string> out;
    if (const nlohmann::json* list = List(key))
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& item = (*list)[i];
            // A null element is an error, unlike a null field, because elements are read directly
            // and not through Field.
            if (!item.is_string()) Fail(PlaceOf(key, i), "a text", item);
            out.push_back(item.get<std::string>());
        }
    return out;
}

} // namespace Kestrim::Utils
