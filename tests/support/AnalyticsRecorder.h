#pragma once
// Records the events that reach the primary analytics service from Install() on (it replaces the
// local service; call it in SetUp, after the fixture's state reset, which later puts the local
// service back). Each event is kept as its name and its parameters read back from the text.
#include "services/analytics/AnalyticsServices.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

class AnalyticsRecorder {
public:
    struct Event {
        std::string name;
        nlohmann::json parameters; // every value is a text, as the primary service sees it
    };

    void Install() { Tamrook::Analytics::Services::SetPrimary(sink_); }

    const std::vector<Event>& events() const { return sink_->events; }
    void Clear() { sink_->events.clear(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : sink_->events)
            names.push_back(e.name);
        return names;
    }
    // The last event of that name, or null parameters when there is none.
    nlohmann::json Last(const std::string& name) const {
        for (auto it = sink_->events.rbegin(); it != sink_->events.rend(); ++it)
            if (it->name == name) return it->parameters;
        return nullptr;
    }

private:
    struct Sink : Tamrook::Analytics::IPrimaryAnalytics {
        std::vector<Event> events;
        void ReportEvent(const std::string& name, const std::string& jsonText) override {
            events.push_back({name, nlohmann::json::parse(jsonText, nullptr, false)});
        }
        void SendEventsImmediately() override {}
    };
    std::shared_ptr<Sink> sink_ = std::make_shared<Sink>();
};

} // namespace TestSupport
