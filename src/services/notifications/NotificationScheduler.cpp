/*
 * Holds channels and pending notifications in memory and mirrors them to one JSON file. The
 * constructor loads that file, and every later change to the lists ends in Save, which writes the
 * whole state again. The last id given out is stored beside the lists, so numbering goes on across
 * runs. Nothing here delivers a notification or drops one whose time has passed: entries stay
 * until they are cancelled.
 */
#include "services/notifications/NotificationScheduler.h"

#include "common/utils/DateTexts.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "services/ServiceSlot.h"

#include <nlohmann/json.hpp>

namespace Tamrook::Notifications {
namespace {
ThirdParty::ServiceSlot<INotificationScheduler> slot;
using Json = nlohmann::ordered_json;
} // namespace

std::string DesktopNotificationScheduler::StatePath() {
    return Engine::Application::persistentDataPath() + "/" + StateFile;
}

DesktopNotificationScheduler::DesktopNotificationScheduler() {
    Load();
}

void DesktopNotificationScheduler::Load() {
    auto bytes = Engine::Files::ReadAllBytes(StatePath());
    // No bytes, as on a first run, leaves both lists empty and lastId_ at 0, without a log entry.
    if (!bytes) return;
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object, so the next check covers both bad syntax and a wrong top-level type.
    auto state = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!state.is_object()) {
        Engine::Debug::LogWarning("Notifications: " + StatePath() + " cannot be read; starting with none");
        return;
    }
    // at() and the conversions throw on an absent key or a wrong type. The catch then empties both
    // lists, so a half-read file never leaves part of its entries behind.
    try {
        for (const auto& c : state.value("channels", Json::array()))
            channels_.push_back(
                {c.at("id"), c.at("name"), c.at("description"), c.at("importance"), c.at("showBadge")});
        for (const auto& n : state.value("scheduled", Json::array())) {
            auto fireTime = Kestrim::Utils::ParseDateTime(n.at("fireTime").get<std::string>());
            // A fire time that cannot be parsed costs only its own entry, whereas an absent key
            // discards the whole state.
            if (!fireTime) continue;
            scheduled_.emplace_back(n.at("id").get<int>(),
                                    ScheduledNotification{n.at("title"), n.at("text"), n.at("smallIcon"),
                                                          n.at("largeIcon"), n.at("number"), *fireTime,
                                                          n.at("channel")});
        }
        // Read last, so a failure further up leaves lastId_ at its initial 0, in step with the
        // emptied lists.
        lastId_ = state.value("lastId", 0);
    } catch (const std::exception& e) {
        channels_.clear();
        scheduled_.clear();
        Engine::Debug::LogWarning("Notifications: " + StatePath() + " is damaged (" + e.what() +
                                  "); starting with none");
    }
}

void DesktopNotificationScheduler::Save() const {
    Json channels = Json::array(), scheduled = Json::array();
    for (const auto& c : channels_)
        channels.push_back({{"id", c.Id},
                            {"name", c.Name},
                            {"description", c.Description},
                            {"importance", c.Importance},
                            {"showBadge", c.CanShowBadge}});
    for (const auto& [id, n] : scheduled_)
        scheduled.push_back({{"id", id},
                             {"title", n.Title},
                             {"text", n.Text},
                             {"smallIcon", n.SmallIcon},
                             {"largeIcon", n.LargeIcon},
                             {"number", n.Number},
                             {"fireTime", Kestrim::Utils::FormatInvariantDateTime(n.FireTime)},
                             {"channel", n.ChannelId}});
    const std::string text =
        Json{{"channels", channels}, {"scheduled", scheduled}, {"lastId", lastId_}}.dump(1);
    std::string error;
    // A failed write is only logged. The change stays in memory, and the next Save that succeeds
    // stores it too, because each one writes the full state.
    if (!Engine::Files::WriteAllBytes(StatePath(), {text.begin(), text.end()}, &error))
        Engine::Debug::LogError("Notifications: cannot write " + StatePath() + ": " + error);
}

void DesktopNotificationScheduler::RegisterNotificationChannel(const NotificationChannel& channel) {
    // Removing the same Id first makes registration a replacement: registering a channel twice
    // leaves one entry, with the newer values, at the end of the list.
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.Id == channel.Id; });
    channels_.push_back(channel);
    Save();
}

void DesktopNotificationScheduler::CancelAllScheduledNotifications() {
    // lastId_ is left alone, so ids are not handed out again: after 1 and 2 are cancelled, the
    // next notification gets 3.
    scheduled_.clear();
    Save();
}

int DesktopNotificationScheduler::SendNotification(const ScheduledNotification& notification) {
    // Incremented before use, so a fresh state gives out 1 first, and Save stores the counter
    // together with the entry that uses it.
    scheduled_.emplace_back(++lastId_, notification);
    Save();
    return lastId_;
}

INotificationScheduler& Scheduler::Instance() {
    return slot.Get([] { return std::make_shared<DesktopNotificationScheduler>(); });
}

void Scheduler::SetInstance(std::shared_ptr<INotificationScheduler> scheduler) {
    slot.Set(std::move(scheduler));
}

} // namespace Tamrook::Notifications
