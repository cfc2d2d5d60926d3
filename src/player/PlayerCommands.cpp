/*
 * Lets driver requests add achievement and quest progress and read the queued banners. Each
 * command is an outer function that receives the request and returns an inner one, which does the
 * work and answers with an Outcome. The inner functions look up their manager when they run and
 * not at registration, so a command sent while none exists gets a notFound answer. Progress goes
 * through the manager's own methods and the answer is read afterwards, so it shows the state after
 * the change.
 */
#include "player/PlayerCommands.h"

#include "engine/core/GameObject.h"
#include "engine/driver/Driver.h"
#include "engine/driver/DriverRequest.h"
#include "player/achievements/AchievementsManager.h"
#include "player/notifications/InGameNotificationsManager.h"

namespace Kestrim::Pazzim {
namespace {
using Core::Managers::AchievementsManager;
using Core::Managers::InGameNotificationsManager;
using Engine::Driver::Outcome;
using nlohmann::json;
} // namespace

void RegisterPlayerCommands() {
    Engine::Driver::RegisterCommand("achievement_progress", [](const json& request) {
        // The request is captured by copy because the inner function runs after the outer call has
        // returned.
        return [request](const json&, int) {
            auto* manager = AchievementsManager::instance();
            if (!manager || !manager->isInitialized())
                return Outcome::Fail("notFound", "no achievements manager is running");
            // A missing value counts as 1. A missing type becomes 0, outside the 1 to 5 that the
            // achievement definitions accept.
            const int type = request.value("type", 0), value = request.value("value", 1);
            for (const auto& a : manager->GetAchievements())
                if (static_cast<int>(a->achievementType) == type) {
                    manager->AddAchievementProgress(a->achievementType, value);
                    return Outcome::Done({{"progress", a->progress},
                                          {"grade", a->currentGrade},
                                          {"claimable", manager->HasCompleted()}});
                }
            return Outcome::Fail("badArguments", "no achievement of type " + std::to_string(type));
        };
    });
    Engine::Driver::RegisterCommand("quest_progress", [](const json& request) {
        const int type = Engine::Driver::IntArgument(request, "type", 0, 1, 4);
        const int value = Engine::Driver::IntArgument(request, "value", 1, 1, 1000000);
        return [type, value](const json&, int) {
            auto* manager = AchievementsManager::instance();
            if (!manager || !manager->isInitialized())
                return Outcome::Fail("notFound", "no achievements manager is running");
            for (const auto& q : manager->GetQuests())
                if (static_cast<int>(q->questType) == type) {
                    // AddQuestProgress takes no amount, so a value of 3 means three calls. The
                    // loop runs to its end even if the quest completes on the way.
                    for (int i = 0; i < value; ++i)
                        manager->AddQuestProgress(q->questType);
                    return Outcome::Done({{"progress", q->progress},
                                          {"required", q->required},
                                          {"completed", q->completed},
                                          {"claimable", manager->HasCompleted()}});
                }
            return Outcome::Fail("badArguments", "no quest of type " + std::to_string(type));
        };
    });
    Engine::Driver::RegisterCommand("banners", [](const json&) {
        return [](const json&, int) {
            auto* manager = InGameNotificationsManager::instance();
            if (!manager) return Outcome::Fail("notFound", "no banner manager is running");
            // Created as an array so that an empty queue answers with [] and not null.
            json list = json::array();
            for (const auto& ref : manager->Notifications())
                if (auto* banner = ref.get()) {
                    // A queued banner must have its model by now, since the title, description and
                    // times are read from it.
                    const auto& model = *banner->Model();
                    list.push_back({{"state", banner->gameObject()->activeSelf() ? "shown" : "waiting"},
                                    {"title", model.title},
                                    {"description", model.description},
                                    {"delay", model.delay},
                                    {"duration", model.duration}});
                }
            return Outcome::Done({{"banners", list}});
        };
    });
}

} // namespace Kestrim::Pazzim
