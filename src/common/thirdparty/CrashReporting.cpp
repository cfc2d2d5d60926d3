/*
 * Writes caught failures to the error log and, while CLOUD_INITIALIZED is set, passes them to one
 * shared reporter.
 */
#include "common/thirdparty/CrashReporting.h"

#include "common/thirdparty/ThirdPartyFlags.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <fstream>

namespace Tamrook::ThirdParty {
namespace {
std::shared_ptr<ICrashReporter> reporter;
}

void LocalCrashReporter::LogException(const std::string& text) {
    // Append mode keeps earlier reports. If the file cannot be opened, the write does nothing and
    // throws nothing.
    std::ofstream out(Engine::Application::persistentDataPath() + "/crash_reports.log", std::ios::app);
    out << Engine::Clock::UtcNow().ToUnixSeconds() << ' ' << text << '\n';
}

namespace CrashReporting {
void SetReporter(std::shared_ptr<ICrashReporter> r) {
    reporter = std::move(r);
}

ICrashReporter& Reporter() {
    // Made on first need, so an empty pointer given to SetReporter brings the local reporter back
    // here.
    if (!reporter) reporter = std::make_shared<LocalCrashReporter>();
    return *reporter;
}

void ReportFailure(const std::string& text) {
    Engine::Debug::LogError(text);
    if (ThirdPartyFlags::CLOUD_INITIALIZED) Reporter().LogException(text);
}
} // namespace CrashReporting

} // namespace Tamrook::ThirdParty
