#pragma once
// The two analytics services behind thin interfaces: the primary one takes each event as a name
// and a JSON text; the second one takes typed parameters. The local implementations append JSON
// lines to files in the writable data folder ("analytics/primary.jsonl", "analytics/cloud.jsonl").
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Tamrook::Analytics {

class IPrimaryAnalytics {
public:
    virtual ~IPrimaryAnalytics() = default;
    virtual void ReportEvent(const std::string& name, const std::string& jsonText) = 0;
    virtual void SendEventsImmediately() = 0; // sends whatever is buffered
};

using CloudValue = std::variant<int64_t, double, std::string>;
using CloudParameter = std::pair<std::string, CloudValue>;

class ICloudAnalytics {
public:
    virtual ~ICloudAnalytics() = default;
    virtual void LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) = 0;
};

// Appends one JSON object per line to a file; events are buffered and written on
// SendEventsImmediately, when the buffer holds `batch` events, and when destroyed.
class JsonLinesPrimaryAnalytics : public IPrimaryAnalytics {
public:
    explicit JsonLinesPrimaryAnalytics(std::string filePath, size_t batch = 10);
    ~JsonLinesPrimaryAnalytics() override;
    void ReportEvent(const std::string& name, const std::string& jsonText) override;
    void SendEventsImmediately() override;

private:
    std::string path_;
    size_t batch_;
    std::vector<std::string> buffer_;
};

class JsonLinesCloudAnalytics : public ICloudAnalytics {
public:
    explicit JsonLinesCloudAnalytics(std::string filePath) : path_(std::move(filePath)) {}
    void LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) override;

private:
    std::string path_;
};

namespace Services {
IPrimaryAnalytics& Primary(); // the local implementations unless replaced
ICloudAnalytics& Cloud();
void SetPrimary(std::shared_ptr<IPrimaryAnalytics> service);
void SetCloud(std::shared_ptr<ICloudAnalytics> service);
std::string PrimaryLogPath(); // the local implementations' files
std::string CloudLogPath();
} // namespace Services

} // namespace Tamrook::Analytics
