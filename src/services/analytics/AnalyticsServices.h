#pragma once
// The two analytics services behind thin interfaces: the primary one is activated once and takes
// each event as a name and a JSON text, and advert revenue; the second one takes typed parameters.
// The local implementations append JSON lines to files in the writable data folder
// ("analytics/primary.jsonl", "analytics/cloud.jsonl").
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Tamrook::Analytics {

// How the primary service is activated at launch.
struct PrimaryActivation {
    std::string apiKey; // issued by the service for the app; never written anywhere
    bool crashReporting = true;
    int sessionTimeoutSeconds = 300;
    bool locationTracking = false;
    bool logging = false;    // the service's own logging
    bool appUpdated = false; // this first activation follows an app update
    bool dataSending = true;
};

// One advert's revenue as the primary service takes it.
struct PrimaryAdRevenue {
    double amount = 0;
    std::string currency = "USD";
    std::string adKind; // "interstitial", "rewarded" or "banner"
    std::string network;
    std::string precision;
    std::string adUnitId;
};

class IPrimaryAnalytics {
public:
    virtual ~IPrimaryAnalytics() = default;
    // Activation and advert revenue: the service's clients take them; doubles that only watch
    // events may leave them out.
    virtual void Activate(const PrimaryActivation&) {}
    virtual void ReportEvent(const std::string& name, const std::string& jsonText) = 0;
    virtual void ReportAdRevenue(const PrimaryAdRevenue&) {}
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
    // Records the activation settings; of the key only whether one was given.
    void Activate(const PrimaryActivation& activation) override;
    void ReportEvent(const std::string& name, const std::string& jsonText) override;
    void ReportAdRevenue(const PrimaryAdRevenue& revenue) override;
    void SendEventsImmediately() override;

private:
    void Buffer(const nlohmann::ordered_json& line);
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
