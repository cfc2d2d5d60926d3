#include "engine/driver/DriverRequest.h"

#include <cmath>
#include <sstream>

namespace Engine::Driver {
namespace {
using json = nlohmann::json;

bool IsUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
        uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// The deepest nesting of arrays and objects, counted outside strings.
int Nesting(const std::string& s) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string Member(const char* name) {
    return std::string("\"") + name + "\"";
}

std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

std::string Shown(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

ParsedRequest ParseRequest(const std::string& line) {
    if (!IsUtf8(line)) return {{}, Failure{"badArguments", "the request is not UTF-8 text"}};
    if (Nesting(line) > kMaxNesting)
        return {{},
                Failure{"badArguments",
                        "the request is nested deeper than " + std::to_string(kMaxNesting) + " levels"}};
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
        const std::string shown = line.size() > 200 ? line.substr(0, 197) + "..." : line;
        return {{}, Failure{"badCommand", "not a JSON object: " + shown}};
    }
    return {std::move(request), std::nullopt};
}

int IntArgument(const json& request, const char* name, int fallback, int lo, int hi) {
    const auto it = request.find(name);
    if (it == request.end()) return fallback;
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

std::string TextArgument(const json& request, const char* name, std::optional<std::string> fallback) {
    const auto it = request.find(name);
    if (it == request.end()) {
        if (fallback) return *fallback;
        throw BadArgument(Member(name) + " is required");
    }
    if (it->is_string()) return it->get<std::string>();
    throw BadArgument(Member(name) + " must be a text, not " + Shown(*it));
}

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
