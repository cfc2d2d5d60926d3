#pragma once
// The analytics events the real program's primary service recorded in a writable data folder
// ("analytics/primary.jsonl"), for end-to-end checks of what a journey sent.
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// The recorded events of that name, in the order they were sent.
inline std::vector<nlohmann::json> RecordedEvents(const TempFolder& data, const std::string& name) {
    std::vector<nlohmann::json> found;
    std::istringstream lines(TempFolder::Read(data.File("analytics/primary.jsonl")));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object() && e.value("event", "") == name) found.push_back(e);
    }
    return found;
}

// The parameters an event was sent with (recorded as JSON text).
inline nlohmann::json RecordedParameters(const nlohmann::json& event) {
    return nlohmann::json::parse(event.value("json", "{}"), nullptr, false);
}

} // namespace TestSupport
