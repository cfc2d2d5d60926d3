/*
 * Draws one quest row entirely from its model and passes its button taps to the static callbacks.
 * SetModel stores the quest, UpdateView derives the look from completed, progress and required,
 * and the popup calls UpdateView again periodically, so changes in the shared model show up
 * without a new SetModel.
 */
#include "ui/popups/achievements/QuestListItem.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI::ListItems {
namespace {
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.get()) o->SetActive(shown);
}
} // namespace

QuestListItem::QuestListItem() {
    // Without a callback or a model a tap does nothing.
    RegisterAction("Claim", [this] {
        if (OnItemSelected && model) OnItemSelected(model, this);
    });
    RegisterAction("Browse", [this] {
        if (OnItemBrowseSelected && model) OnItemBrowseSelected(model, this);
    });
}

void QuestListItem::SetModel(ModelPtr quest) {
    model = std::move(quest);
    // An inactive row is left undrawn here; Start draws it later.
    if (gameObject()->activeInHierarchy()) UpdateView();
}

void QuestListItem::UpdateView() {
    if (!model) return;
    const Models::QuestItemModel& q = *model;
    // Each part is set on or off explicitly, since the same row is redrawn as its quest changes
    // state.
    SetShown(buttonBrowse, false);
    SetShown(plateReward, !q.completed);
    SetShown(plateDoneReward, q.completed);
    SetShown(buttonClaimed, q.completed);
    // Reaching the amount exactly is enough, so 5 of 5 shows the button; a completed quest hides
    // it although its progress still qualifies.
    SetShown(buttonClaim, !q.completed && q.progress >= q.required);
    if (Engine::UI::CanvasGroup* group = claimedCG.get()) group->SetEnabled(q.completed);
    if (Engine::UI::Image* image = bg.get()) image->sprite = q.completed ? bgCompleted : bgInprogress;
    const std::string reward = std::to_string(q.reward);
    if (Engine::UI::Text* label = rewardLabel.get()) label->SetText(reward);
    if (Engine::UI::Text* label = rewardDoneLabel.get()) label->SetText(reward);
    if (Engine::UI::Text* label = title.get()) label->SetText(Popups::GoalText(q.key, q.required));
    SetShown(progressContainer, true);
    // The raw progress is passed on; only the bar is capped.
    progress.Show(q.progress, q.required);
}

void QuestListItem::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("bg", bg);
    bgCompleted = reader.Sprite("bgCompleted");
    bgInprogress = reader.Sprite("bgInprogress");
    reader.Ref("claimedCG", claimedCG);
    reader.Ref("coinIcon", coinIcon);
    reader.Ref("plateReward", plateReward);
    reader.Ref("plateDoneReward", plateDoneReward);
    reader.Ref("buttonBrowse", buttonBrowse);
    reader.Ref("buttonClaim", buttonClaim);
    reader.Ref("buttonClaimed", buttonClaimed);
    reader.Ref("title", title);
    reader.Ref("rewardLabel", rewardLabel);
    reader.Ref("rewardDoneLabel", rewardDoneLabel);
    reader.Ref("progressContainer", progressContainer);
    progress.Read(reader, "progressLabel", "progress");
}

} // namespace Kestrim::Pazzim::UI::ListItems
