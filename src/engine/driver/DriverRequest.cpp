/*
 * Turns a request line into a JSON object and its members into typed values. ParseRequest hands
 * problems back as a Failure, while the member readers throw BadArgument with the member's name,
 * what is accepted and the value found. For the readers only a missing member counts as absent: an
 * explicit null is a value of the wrong type and throws.
 */
#include "engine/driver/DriverRequest.h"

#include "engine/core/Json.h"
#include "engine/core/Utf8.h"

#include <cmath>
#include <sstream>

namespace Engine::Driver {
namespace {
using json = nlohmann::json;

std::string Member(const char* name) {
    return std::string("\"") + name + "\"";
}

// Stream formatting keeps range limits short in messages: 600 prints as "600", without trailing
// zeros.
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

// The replace handler keeps dump from throwing on invalid UTF-8. A dump of 50 bytes is cut to 37
// plus three dots, 40 in all.
std::string Shown(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

ParsedRequest ParseRequest(const std::string& line) {
    if (!Utf8::IsValid(line)) return {{}, Failure{"badArguments", "the request is not UTF-8 text"}};
    if (Json::TooDeepAt(line, kMaxNesting))
        return {{},
                Failure{"badArguments",
                        "the request is nested deeper than " + std::to_string(kMaxNesting) + " levels"}};
    // With exceptions off, a syntax error yields a discarded value. Valid JSON that is no object,
    // such as [1], is refused by the same test.
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
        const std::string shown = line.size() > 200 ? line.substr(0, 197) + "..." : line;
        return {{}, Failure{"badCommand", "not a JSON object: " + shown}};
    }
    return {std::move(request), std::nullopt};
}

// The fallback is returned as it is, without a check against lo and hi.
int IntArgument(const json& request, const char* name, int fallback, int lo, int hi) {
    const auto it = request.find(name);
    if (it == request.end()) return fallback;
    // A float without a fraction counts as whole, so 3.0 is accepted and 2.5 is not. The range is
    // compared as double before the cast, so 1e300 is refused instead of overflowing int.
    const bool whole = it->is_number_integer() || it->is_number_unsigned() ||
                       (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>());
    if (whole && it->get<double>() >= lo && it->get<double>() <= hi)
        return static_cast<int>(it->get<double>());
    throw BadArgument(Member(name) + " must be a whole number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + ", not " + Shown(*it));
}

double NumberArgument(const json& request, const char* name, double fallback, double lo, double hi) {
    const auto it = request.find(name);
    if (it == request.end()) return fallback;
    if (it->is_number() && it->get<double>() >= lo && it->get<double>() <= hi) return it->get<double>();
    throw BadArgument(Member(name) + " must be a number from " + Number(lo) + " to " + Number(hi) + ", not " +
                      Shown(*it));
}

bool BoolArgument(const json& request, const char* name, bool fallback) {
    const auto it = request.find(name);
    if (it == request.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    throw BadArgument(Member(name) + " must be true or false, not " + Shown(*it));
}

// An empty string is still a fallback; only nullopt makes the member required.
std::string TextArgument(const json& request, const char* name, std::optional<std::string> fallback) {
    const auto it = request.find(name);
    if (it == request.end()) {
        if (fallback) return *fallback;
        throw BadArgument(Member(name) + " is required");
    }
    if (it->is_string()) return it->get<std::string>();
    throw BadArgument(Member(name) + " must be a text, not " + Shown(*it));
}

// The match is exact, case included. The fallback goes through the same loop, so it must itself be
// one of the choices or the call throws.
std::string ChoiceArgument(const json& request, const char* name, std::initializer_list<const char*> choices,
                           const char* fallback) {
    const std::string value =
        TextArgument(request, name, fallback ? std::optional<std::string>(fallback) : std::nullopt);
    std::string list;
    for (const char* c : choices) {
        if (value == c) return value;
        list += (list.empty() ? "" : ", ") + std::string(c);
    }
    throw BadArgument(Member(name) + " must be one of " + list + ", not " + Shown(value));
}

} // namespace Engine::Driver
