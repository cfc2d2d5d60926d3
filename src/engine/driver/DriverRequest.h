#pragma once
// Reading the automation driver's requests strictly. A request line must be UTF-8 text holding one
// JSON object nested at most kMaxNesting levels deep (checked before parsing, so a hostile line
// cannot exhaust the stack). A command reads its members with the readers below: a member that is
// missing when required, of the wrong type or out of range throws BadArgument, which the driver
// answers as "badArguments" with a message naming the member.
#include "engine/driver/Driver.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

namespace Engine::Driver {

inline constexpr int kMaxNesting = 32;
inline constexpr int kMaxFrames = 36000; // ten minutes of frames at 60 a second

struct ParsedRequest {
    nlohmann::json request;         // an object, when failure is empty
    std::optional<Failure> failure; // "badArguments" (not UTF-8, too deep) or "badCommand" (not an object)
};
ParsedRequest ParseRequest(const std::string& line);

struct BadArgument : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// `fallback` when the member is absent; otherwise a whole number in [lo, hi].
int IntArgument(const nlohmann::json& request, const char* name, int fallback, int lo, int hi);
// `fallback` when absent; otherwise a number in [lo, hi].
double NumberArgument(const nlohmann::json& request, const char* name, double fallback, double lo, double hi);
bool BoolArgument(const nlohmann::json& request, const char* name, bool fallback);
// A text member; required unless a fallback is given.
std::string TextArgument(const nlohmann::json& request, const char* name,
                         std::optional<std::string> fallback = std::nullopt);
// A text member that must be one of `choices`; `fallback` when absent (required when null).
std::string ChoiceArgument(const nlohmann::json& request, const char* name,
                           std::initializer_list<const char*> choices, const char* fallback);

// A short, printable form of a value for messages.
std::string Shown(const nlohmann::json& value);

} // namespace Engine::Driver
