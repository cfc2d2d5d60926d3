/*
 * Prepares analytics events and passes them to the primary and cloud services. SendEvent adds
 * stored player facts to the caller's parameters, reports them to the primary service as quoted
 * texts, then gives the same parameters to the cloud service with types worked out from those
 * texts. The two deliveries fail separately, so an exception in one does not stop the other.
 * Technical events and the cached level-finish record go through SendEvent too. The log marks at
 * the top are shared state that limits repeated reports about the first-launch mark.
 */
#include "services/analytics/AnalyticsUtil.h"

#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/models/TypedJson.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "common/utils/DateTexts.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsServices.h"

#include <charconv>
#include <cmath>

namespace Tamrook::Analytics {
namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;

// The text itself is remembered, not just a flag, so a different broken value is reported again.
std::string reportedRegage; // the bad "Regage" text already logged this run
bool reportedMissingRegage = false;

std::string Trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Replace(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

// Whole numbers lose their fraction, so 3.0 gives "3", while 2.5 gives the shortest text that
// reads back the same, "2.5". The 1e15 limit keeps the cast well inside int64_t; larger values and
// non-finite ones take the second path.
std::string DoubleText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<int64_t>(v));
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(v);
}

// Whole days from the first launch ("Regage") to now; nothing when the mark is absent or broken,
// which is logged once per run.
std::optional<int64_t> DaysInGame() {
    if (!PlayerPrefs::HasKey(Constants::Regage)) {
        if (!reportedMissingRegage)
            ThirdParty::CrashReporting::ReportFailure(
                "Analytics: no stored Regage; days.in.game is left out");
        reportedMissingRegage = true;
        return std::nullopt;
    }
    std::string text = PlayerPrefs::GetString(Constants::Regage, "");
    auto firstLaunch = Kestrim::Utils::ParseRegage(text);
    if (!firstLaunch) {
        if (reportedRegage != text)
            ThirdParty::CrashReporting::ReportFailure(
                "Analytics: stored Regage \"" + text +
                "\" is not a first-launch mark; days.in.game is left out");
        reportedRegage = text;
        return std::nullopt;
    }
    // These are spans of 86,400 seconds, not calendar dates: 47 hours after the first launch still
    // gives 1.
    double days = Engine::Clock::Now().SecondsSince(*firstLaunch) / 86400.0;
    return static_cast<int64_t>(days); // fraction dropped
}

void AddCommonParameters(Parameters& p) {
    // The parameter is absent, not 0, when the days are unknown, so a real first day stays
    // distinguishable.
    if (auto days = DaysInGame()) p["days.in.game"] = *days;
    std::string build = PlayerPrefs::GetString(Constants::ContentBuild, "");
    // Build and playtime overwrite whatever the caller passed under those names.
    p[AnalyticsEvent::ParameterContentBuild] = build.empty() ? "none" : build;
    p[AnalyticsEvent::ParameterPlaytime] = PlayerPrefs::GetInt(Constants::GamePlaytime, 0);
    std::string groups = PlayerPrefs::GetString(Constants::ABGroup, "");
    if (!groups.empty()) p[AnalyticsEvent::ParameterAbGroup] = groups;
    // The puzzle counters, by contrast, are only filled in when missing, so a caller can report
    // the value that belongs to its event.
    if (!p.contains(AnalyticsEvent::ParameterPuzzleComplete))
        p[AnalyticsEvent::ParameterPuzzleComplete] = PlayerPrefs::GetInt(Constants::PuzzleComplete, 0);
    if (!p.contains(AnalyticsEvent::ParameterPuzzleStart))
        p[AnalyticsEvent::ParameterPuzzleStart] = PlayerPrefs::GetInt(Constants::PuzzleStart, 0);
}

std::optional<int64_t> AsLong(const std::string& text) {
    std::string t = Trim(text);
    int64_t v = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a lone "+" is left in
    // place and fails to parse.
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    // The whole text must be used up, so "12ab" is not a number. A value beyond int64_t also
    // yields nothing here, and SendToCloud then tries it as a double.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<double> AsDouble(const std::string& text) {
    std::string t = Trim(text);
    double v = 0;
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    // from_chars reads "inf" and "nan" as valid doubles; the finite check turns them away so that
    // they are sent as text.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The type follows from the text form, not the JSON type, so a string "007" is sent as the integer
// 7. Integers are tried first, because AsDouble would accept them as well. "1.50" becomes 1.5,
// while "1.2.3" is no number and goes out as the text "1_2_3".
void SendToCloud(const std::string& message, const Parameters& p) {
    std::vector<CloudParameter> typed;
    for (auto& [key, value] : p.items()) {
        std::string text = AnalyticsUtil::ValueText(value);
        std::string name = AnalyticsUtil::NormalizeName(key);
        if (auto n = AsLong(text))
            typed.emplace_back(name, *n);
        else if (auto d = AsDouble(text))
            typed.emplace_back(name, *d);
        else
            typed.emplace_back(name, Trim(Replace(text, '.', '_')));
    }
    Services::Cloud().LogEvent(AnalyticsUtil::NormalizeName(message), typed);
}
} // namespace

// Strings are returned bare, because dump would add quotes around them. Integers, arrays and
// objects reach the last line and take their compact JSON form.
std::string AnalyticsUtil::ValueText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number_float()) return DoubleText(value.get<double>());
    if (value.is_null()) return "";
    return value.dump();
}

std::string AnalyticsUtil::NormalizeName(const std::string& name) {
    return Trim(Replace(name, '.', '_'));
}

// The output keeps the insertion order of the parameters, and numbers and booleans are quoted too:
// a = 1 and b = true give {"a":"1","b":"True"}.
std::string AnalyticsUtil::DictionaryToJson(const Parameters& dict) {
    std::string text = "{";
    bool first = true;
    for (auto& [key, value] : dict.items()) {
        if (!first) text += ",";
        first = false;
        text += "\"" + key + "\":\"" + ValueText(value) + "\"";
    }
    return text + "}";
}

void AnalyticsUtil::SendEvent(const std::string& message, Parameters&& parameters, bool force) {
    // A named rvalue reference is an lvalue, so this picks the other overload and does not call
    // itself. The common parameters are added to the object passed in.
    SendEvent(message, parameters, force);
}

void AnalyticsUtil::SendEvent(const std::string& message, Parameters& given, bool force) {
    // A null value is turned into an empty map in the caller's own variable, so the caller sees
    // the added parameters there as well.
    if (given.is_null()) given = Parameters::object();
    Parameters notAMap = Parameters::object(); // stands in for parameters that are not a map
    if (!given.is_object())
        Engine::Debug::LogError("Analytics: \"" + message +
                                "\" was given parameters that are not a map: " + given.dump());
    // Parameters that are not a map are left untouched, and the event still goes out with the
    // common parameters alone.
    Parameters& parameters = given.is_object() ? given : notAMap;
    try {
        AddCommonParameters(parameters);
        // Normalising into a copy leaves the caller's names as they were. If two names become
        // equal, such as "a.b" and "a_b", the later value wins.
        Parameters normalized = Parameters::object();
        for (auto& [key, value] : parameters.items())
            normalized[NormalizeName(key)] = value;
        Services::Primary().ReportEvent(NormalizeName(message), DictionaryToJson(normalized));
        // Forcing also pushes out events buffered earlier, not just this one.
        if (force) Services::Primary().SendEventsImmediately();
    } catch (const std::exception& e) {
        ThirdParty::CrashReporting::ReportFailure("Analytics: \"" + message + "\" not reported: " + e.what());
    }
    if (!ThirdParty::ThirdPartyFlags::CLOUD_INITIALIZED) return;
    try {
        // This reads the map that AddCommonParameters extended above, so the primary step has to
        // come first. The names are still in their original form, and SendToCloud normalises them
        // itself.
        SendToCloud(message, parameters);
    } catch (const std::exception& e) {
        ThirdParty::CrashReporting::ReportFailure("Analytics: \"" + message + "\" not logged: " + e.what());
    }
}

void AnalyticsUtil::SendTechnicalEvent(const std::string& step, int number) {
    // The brace list builds a temporary, which selects the rvalue overload; the final true asks
    // the primary service to send at once.
    SendEvent(AnalyticsEvent::EventAMTechnical,
              {{AnalyticsEvent::ParameterStepName, step},
               {AnalyticsEvent::ParameterStepNumber, number},
               {AnalyticsEvent::ParameterFirstStart, IsFirstSession ? Constants::One : Constants::Zero}},
              true);
}

void AnalyticsUtil::SendLevelFinishCachedEvent() {
    constexpr const char* key = "LastFinishEvent";
    try {
        std::optional<std::string> text;
        Cache::KestrimFileCacheModule::LoadFromLocalCache(key, text);
        // No record, or an empty one, is the normal case and ends quietly.
        if (!text || text->empty()) return;
        std::string error;
        auto record = Engine::Json::Parse<Parameters>(*text, &error);
        // The throws lead to the handler below, which skips RemoveData, so an unreadable record
        // stays in the cache.
        if (!record) throw std::invalid_argument("the cached record is " + error);
        if (!record->is_object()) throw std::invalid_argument("the cached record is not a JSON object");
        // The record is kept with its type annotations, which are no parameters of the event.
        Parameters parameters = Kestrim::Pazzim::Core::Models::TypedJson::Strip(*record);
        SendEvent(AnalyticsEvent::EventAMCorvelLevelFinish, parameters, true);
        // Removal follows the send, so a run that ends between the two leaves the record to be
        // sent again, at the price of a possible duplicate.
        Cache::KestrimFileCacheModule::RemoveData(key);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(
            std::string("Analytics: cached level-finish event kept for the next start: ") + e.what());
    }
}

void AnalyticsUtil::ResetLogMarks() {
    reportedRegage.clear();
    reportedMissingRegage = false;
}

} // namespace Tamrook::Analytics
