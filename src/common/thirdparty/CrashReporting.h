#pragma once
// Crash reporting of the second outside service. ReportFailure is the one way game code reports
// a caught failure: it always goes to the error log, and to crash reporting once the second
// service is started (CLOUD_INITIALIZED).
#include <memory>
#include <string>

namespace Tamrook::ThirdParty {

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void LogException(const std::string& text) = 0;
};

// The local implementation: one line per report in "crash_reports.log" of the writable data folder.
class LocalCrashReporter : public ICrashReporter {
public:
    void LogException(const std::string& text) override;
};

namespace CrashReporting {
void SetReporter(std::shared_ptr<ICrashReporter> reporter); // empty: the local implementation
ICrashReporter& Reporter();
void ReportFailure(const std::string& text);
} // namespace CrashReporting

} // namespace Tamrook::ThirdParty
