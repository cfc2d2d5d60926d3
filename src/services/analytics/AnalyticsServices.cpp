/*
 * Turns analytics calls into JSON lines in two local files and hands out the services used by the
 * rest of the program. The primary service gathers lines in memory and writes them in batches,
 * while the cloud service writes each event immediately. Primary and Cloud create these local
 * versions on first use unless SetPrimary or SetCloud has installed another. Nothing here takes a
 * lock, so calls have to be kept to one thread at a time.
 */
#include "services/analytics/AnalyticsServices.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include "services/LocalRecords.h"

#include <nlohmann/json.hpp>

namespace Tamrook::Analytics {
namespace {
// Both are null until first asked for. Setting one to null brings back a fresh local service on
// the next request.
std::shared_ptr<IPrimaryAnalytics> primary;
std::shared_ptr<ICloudAnalytics> cloud;

// Returns false when the lines could not be written; callers log (the destructor must not).
bool AppendLines(const std::string& path, const std::vector<std::string>& lines) {
    return ThirdParty::LocalRecords::AppendLines(path, lines);
}

int64_t NowSeconds() {
    return Engine::Clock::UtcNow().ToUnixSeconds();
}
} // namespace

// A batch of 0 is treated as 1, which means that each line is written as soon as it is added.
JsonLinesPrimaryAnalytics::JsonLinesPrimaryAnalytics(std::string filePath, size_t batch)
    : path_(std::move(filePath)), batch_(batch == 0 ? 1 : batch) {}

JsonLinesPrimaryAnalytics::~JsonLinesPrimaryAnalytics() {
    // This may run while the program exits, when the log may already be gone: the last events
    // are written if possible, nothing is logged and nothing escapes.
    try {
        AppendLines(path_, buffer_);
    } catch (...) {
    }
}

void JsonLinesPrimaryAnalytics::Activate(const PrimaryActivation& a) {
    // The nested braces become JSON objects because each element is a pair that starts with a
    // string, and ordered_json keeps the keys in the order written here.
    Buffer({{"time", NowSeconds()},
            {"activate",
             {{"apiKeyGiven", !a.apiKey.empty()},
              {"crashReporting", a.crashReporting},
              {"sessionTimeoutSeconds", a.sessionTimeoutSeconds},
              {"locationTracking", a.locationTracking},
              {"logging", a.logging},
              {"appUpdated", a.appUpdated},
              {"dataSending", a.dataSending}}}});
    // Written at once, so the activation is on record even if the run ends before a batch fills
    // up.
    SendEventsImmediately();
}

void JsonLinesPrimaryAnalytics::ReportEvent(const std::string& name, const std::string& jsonText) {
    // The event text is kept as a string: it is the service's own form and need not be valid JSON.
    Buffer({{"time", NowSeconds()}, {"event", name}, {"json", jsonText}});
}

void JsonLinesPrimaryAnalytics::ReportAdRevenue(const PrimaryAdRevenue& r) {
    Buffer({{"time", NowSeconds()},
            {"adRevenue",
             {{"amount", r.amount},
              {"currency", r.currency},
              {"adKind", r.adKind},
              {"network", r.network},
              {"precision", r.precision},
              {"adUnitId", r.adUnitId}}}});
}

void JsonLinesPrimaryAnalytics::Buffer(const nlohmann::ordered_json& line) {
    // An indent of -1 puts the whole object on one line, as the file format needs, and line breaks
    // inside texts are escaped. The replace handler swaps invalid UTF-8 for a substitute character
    // where the default would throw.
    buffer_.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // The size is checked after adding, so with the default batch of 10 the tenth line triggers
    // the write.
    if (buffer_.size() >= batch_) SendEventsImmediately();
}

void JsonLinesPrimaryAnalytics::SendEventsImmediately() {
    if (buffer_.empty()) return;
    if (!AppendLines(path_, buffer_)) Engine::Debug::LogError("Analytics: cannot write " + path_);
    // The lines are dropped even after a failed write, which keeps the buffer from growing while
    // the file cannot be written.
    buffer_.clear();
}

void JsonLinesCloudAnalytics::LogEvent(const std::string& name,
                                       const std::vector<CloudParameter>& parameters) {
    // Starting from an explicit object makes an event without parameters appear as {} and not as
    // null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The visit stores the value under its actual type, so integers, fractions and texts stay
    // distinct in the file. A repeated name overwrites the earlier value.
    for (const auto& [key, value] : parameters)
        std::visit([&, k = key](const auto& v) { params[k] = v; }, value);
    nlohmann::ordered_json line = {{"time", NowSeconds()}, {"event", name}, {"parameters", params}};
    if (!AppendLines(path_, {line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)}))
        Engine::Debug::LogError("Analytics: cannot write " + path_);
}

namespace Services {
std::string PrimaryLogPath() {
    return Engine::Application::persistentDataPath() + "/analytics/primary.jsonl";
}
std::string CloudLogPath() {
    return Engine::Application::persistentDataPath() + "/analytics/cloud.jsonl";
}

IPrimaryAnalytics& Primary() {
    // The returned reference is valid only until SetPrimary replaces the service, so callers
    // should ask again and not keep it.
    if (!primary) primary = std::make_shared<JsonLinesPrimaryAnalytics>(PrimaryLogPath());
    return *primary;
}

ICloudAnalytics& Cloud() {
    if (!cloud) cloud = std::make_shared<JsonLinesCloudAnalytics>(CloudLogPath());
    return *cloud;
}

void SetPrimary(std::shared_ptr<IPrimaryAnalytics> service) {
    // If this releases the last owner of a local service, its destructor writes the lines still
    // buffered.
    primary = std::move(service);
}
void SetCloud(std::shared_ptr<ICloudAnalytics> service) {
    cloud = std::move(service);
}
} // namespace Services

} // namespace Tamrook::Analytics
