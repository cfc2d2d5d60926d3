#pragma once
// Reads the members of one JSON record by name into typed values, as the engine's field-name
// mapping does: a missing (or null) member takes its fallback, a member of the wrong type (or a
// number that is not a whole 32-bit one) is a problem, noted once with the member's name. Callers read every
// field, then drop the record when problem() is not empty.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Kestrim::Pazzim::Core::Models {

class RecordFields {
public:
    explicit RecordFields(const nlohmann::ordered_json& record);

    // nullopt fallback: the member is required.
    int Int(const char* name, std::optional<int> fallback = 0);
    double Number(const char* name, std::optional<double> fallback = 0);
    bool Bool(const char* name, std::optional<bool> fallback = false);
    std::string Text(const char* name, std::optional<std::string> fallback = std::string());
    // The member when present (any type), else null.
    const nlohmann::ordered_json* Member(const char* name) const;

    void Problem(const std::string& text); // a problem of the caller's own (a value out of range)
    const std::string& problem() const { return problem_; } // empty when the record is sound

private:
    bool Missing(const char* name, bool required);
    const nlohmann::ordered_json& record_;
    std::string problem_;
};

} // namespace Kestrim::Pazzim::Core::Models
