#pragma once
// The one road of every analytics event: adds the common parameters, normalises names and hands
// the event to both services (the second one only once it is started). Never fails towards the
// caller. Parameters are a JSON object of names to integers, numbers, booleans or texts, kept in
// the order they were added.
#include <nlohmann/json.hpp>
#include <string>

namespace Tamrook::Analytics {

using Parameters = nlohmann::ordered_json;

class AnalyticsUtil {
public:
    static inline std::string PrevTab = "none"; // the tab or screen shown last
    static inline bool IsFirstSession = false;  // this run is the first one

    // `parameters` is extended with the common parameters, as the caller sees afterwards.
    static void SendEvent(const std::string& message, Parameters& parameters, bool force = false);
    static void SendEvent(const std::string& message, Parameters&& parameters = Parameters::object(),
                          bool force = false);
    static void SendTechnicalEvent(const std::string& step, int number);
    static void SendLevelFinishCachedEvent(); // the "LastFinishEvent" record kept in the file cache

    // {"key":"value",...}: every value as its text in quotes, nothing escaped; {} when empty.
    static std::string DictionaryToJson(const Parameters& dict);

    static std::string ValueText(const nlohmann::ordered_json& value); // a value's text form
    static std::string NormalizeName(const std::string& name); // "." -> "_", surrounding blanks trimmed

    static void ResetLogMarks(); // forgets the once-per-run log marks
};

} // namespace Tamrook::Analytics
