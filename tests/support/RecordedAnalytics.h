#pragma once
// Records the events that reach the primary analytics service while it lives, with their
// parameters read back from the service's JSON text, and puts the local service back afterwards.
// A first-launch mark is stored so that the common parameters are complete and nothing is logged.
#include "common/Constants.h"
#include "common/utils/DateTexts.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsServices.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

class RecordedAnalytics {
public:
    struct Event {
        std::string name;
        nlohmann::json parameters; // every value as text, as the primary service receives them
    };

    RecordedAnalytics() {
        Engine::PlayerPrefs::SetString(Kestrim::Pazzim::Constants::Regage,
                                       Kestrim::Utils::FormatRegage(Engine::Clock::Now()));
        Engine::PlayerPrefs::Save();
        Tamrook::Analytics::Services::SetPrimary(recorder_);
    }
    ~RecordedAnalytics() { Tamrook::Analytics::Services::SetPrimary(nullptr); }
    RecordedAnalytics(const RecordedAnalytics&) = delete;
    RecordedAnalytics& operator=(const RecordedAnalytics&) = delete;

    const std::vector<Event>& Events() const { return recorder_->events; }
    std::vector<Event> Named(const std::string& name) const {
        std::vector<Event> found;
        for (const Event& e : recorder_->events)
            if (e.name == name) found.push_back(e);
        return found;
    }
    void Clear() { recorder_->events.clear(); }

private:
    struct Recorder : Tamrook::Analytics::IPrimaryAnalytics {
        std::vector<Event> events;
        void ReportEvent(const std::string& name, const std::string& json) override {
            events.push_back({name, nlohmann::json::parse(json, nullptr, false)});
        }
        void SendEventsImmediately() override {}
    };
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

} // namespace TestSupport
