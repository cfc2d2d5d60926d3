#pragma once
// The achievements popup (types AchievementsPopup and AchievementsTabletPopup): the achievements
// with their graded goals and the daily quests with the time left until they renew, ready ones
// first and finished ones last. Collecting a reached grade or a finished quest flies its coins to
// the counter and pays them on arrival; the browse button of a row closes the popup and reports
// the row's category id as the custom action. Custom actions: "claim" (a grade was collected),
// "claim_quest" (a quest), the category id (browse). Template values: "tileList" (the achievement
// rows' container), "tileQuestsList" (the quest rows' container, with a horizontal layout),
// "timerLabel", "timerSecond".
//
// Each claim pays exactly once: a claim already in the air (the same row tapped again, or again
// from a popup opened anew during the flight) is ignored, and the coins are paid only when the
// achievements manager accepted the claim.
#include "ui/popups/BasePopup.h"
#include "ui/popups/achievements/AchievementListItem.h"
#include "ui/popups/achievements/QuestListItem.h"

#include <set>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI::Popups {

class AchievementsPopup : public BasePopup {
public:
    Engine::Ref<Engine::GameObject> tileList, tileQuestsList;
    Engine::Ref<Engine::UI::Text> timerLabel;
    std::vector<Engine::Ref<ListItems::AchievementListItem>> achievementChildren;
    std::vector<Engine::Ref<ListItems::QuestListItem>> questsChildren;
    float timerSecondCounter = 0;
    float timerSecond = 1;

    // The claims whose coins are in the air ("achievement:<id>", "quest:<id>"), process-wide.
    static inline std::set<std::string> ClaimsInFlight;

    void InternalShow() override;
    void BuildAchievementsList();
    void BuildQuestsList();

    void OnAchievementSelected(const ListItems::AchievementListItem::ModelPtr& model,
                               ListItems::AchievementListItem* row);
    void OnQuestSelected(const ListItems::QuestListItem::ModelPtr& model, ListItems::QuestListItem* row);
    void OnBrowseSelected(int categoryId);

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Update() override; // the quest rows and the renewal countdown, once a second

private:
    void SetQuestLayoutEnabled(bool enabled) const;
    void RefreshTimer();
};

} // namespace Kestrim::Pazzim::UI::Popups
