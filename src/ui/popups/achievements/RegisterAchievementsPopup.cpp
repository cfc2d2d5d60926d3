/*
 * Makes the popup and its row types known to the component registry, registers a reset for their
 * static state, and adds one tour stop per device kind. Before a stop is shown, StageProgress
 * overwrites the manager's achievements and quests with a fixed mix of states.
 */
#include "ui/popups/achievements/RegisterAchievementsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "player/achievements/AchievementsManager.h"
#include "ui/popups/achievements/AchievementsPopup.h"
#include "ui/tour/UiTourStops.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Core::Managers::AchievementsManager;

// The running achievements manager, or one made for the tour.
AchievementsManager* Manager() {
    AchievementsManager* manager = AchievementsManager::instance();
    if (!manager)
        manager = Engine::GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
    // Initialized here because the staging below needs the manager's lists.
    if (!manager->isInitialized()) manager->Initialize();
    return manager;
}

// Every state a row can show, in memory only: nothing is saved.
void StageProgress(const Tour::Stage&) {
    AchievementsManager* manager = Manager();
    struct Step {
        int grade, progress; // grade -1: every grade claimed
    };
    const Step achievements[] = {{1, 15}, {0, 6}, {-1, 0}, {0, 0}, {2, 3}};
    size_t i = 0;
    for (const auto& a : manager->GetAchievements()) {
        // The steps repeat by position: the first achievement gets grade 1 with progress 15, and
        // the sixth gets the same, as 5 % 5 is 0.
        const Step step = achievements[i++ % std::size(achievements)];
        // One past the last grade is what the popup's sort key treats as finished.
        a->currentGrade = step.grade < 0 ? static_cast<int>(a->grades.size()) : step.grade;
        a->progress = step.progress;
    }
    i = 0;
    for (const auto& q : manager->GetQuests()) {
        const int stage = static_cast<int>(i++ % 4);
        q->completed = stage == 2;
        // For a quest requiring 5, the four stages give 5 (ready), 2 (in progress), 5 with
        // completed set, and 0 (untouched).
        q->progress = stage == 0 || stage == 2 ? q->required : stage == 1 ? std::max(0, q->required / 2) : 0;
    }
    // Five hours, two minutes and five seconds until the quests renew.
    Engine::PlayerPrefs::SetFloat(AchievementsManager::QuestsTimerKey,
                                  static_cast<float>(AchievementsManager::UnixNow() + 5 * 3600 + 2 * 60 + 5));
}

} // namespace

void RegisterAchievementsPopup() {
    using Engine::ComponentRegistry::Add;
    Add<AchievementsPopup>("AchievementsPopup");
    Add<ListItems::AchievementListItem>("AchievementListItem");
    Add<ListItems::QuestListItem>("QuestListItem");
    Engine::ProcessState::Add("AchievementsPopup rows' callbacks and claims in flight", [] {
        ListItems::AchievementListItem::OnItemSelected = nullptr;
        ListItems::AchievementListItem::OnItemBrowseSelected = nullptr;
        ListItems::QuestListItem::OnItemSelected = nullptr;
        ListItems::QuestListItem::OnItemBrowseSelected = nullptr;
        // A key left behind by a flight that never landed would make the popup ignore that claim
        // from then on.
        AchievementsPopup::ClaimsInFlight.clear();
    });
    for (const bool tablet : {false, true}) {
        PopupStopHooks hooks;
        // The flag is captured by value, because the hook is used after this loop step has ended.
        hooks.applies = [tablet](const Tour::Stage& stage) { return stage.tablet == tablet; };
        hooks.prepare = StageProgress;
        AddPopupStop(tablet ? PopupTypes::AchievementsTabletPopup : PopupTypes::AchievementsPopup, hooks);
    }
}

} // namespace Kestrim::Pazzim::UI::Popups
