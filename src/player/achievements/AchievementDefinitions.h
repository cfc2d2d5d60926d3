#pragma once
// The achievement and quest definition documents: {"achievements": [...]} and {"quests": [...]},
// read by field name. Each is taken from the copy the remote configuration left in the file cache
// when that one is wholly sound, otherwise from the built-in resource, whose unsound records are
// dropped one by one. Every rejection is a logged (and reported) line; the caller always gets a
// list, possibly empty.
#include "player/models/ItemModels.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Core::Managers {

using AchievementList = std::vector<std::shared_ptr<Pazzim::Models::AchievementItemModel>>;
using QuestList = std::vector<std::shared_ptr<Pazzim::Models::QuestItemModel>>;

// Parses one document. nullopt when it is not usable at all (not JSON, no list); otherwise the
// sound records in file order, with one line per dropped record appended to `problems`.
std::optional<AchievementList> ParseAchievements(const std::string& text, std::vector<std::string>& problems);
std::optional<QuestList> ParseQuests(const std::string& text, std::vector<std::string>& problems);

// The definitions in force: "Achievements" (file cache) or "Data/achievements" (built in).
AchievementList LoadAchievementDefinitions();
// The definitions in force: "Quests" (file cache) or "Data/quests" (built in).
QuestList LoadQuestDefinitions();

} // namespace Kestrim::Pazzim::Core::Managers
