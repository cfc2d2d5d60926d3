/*
 * Paints one achievement row and animates the collecting of a reward. SetModel stores the model
 * and UpdateView derives the whole look from it: in progress, ready to collect or completed. The
 * buttons only pass the model and the row to the handlers. AnimateCollected moves the widgets
 * towards the next look and then has UpdateView repaint from the model, so the model must hold the
 * new grade by then.
 */
#include "ui/popups/achievements/AchievementListItem.h"

#include "common/localization/Localized.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::ListItems {
namespace {
using Engine::UI::CanvasGroup;

// Index of the last grade: 2 for three grades, and 0 for an empty list as well.
int LastGrade(const Models::AchievementItemModel& a) {
    return std::max(0, static_cast<int>(a.grades.size()) - 1);
}

void SetAlpha(const Engine::Ref<CanvasGroup>& group, float alpha) {
    if (CanvasGroup* g = group.get()) g->alpha = alpha;
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.get()) o->SetActive(shown);
}

} // namespace

AchievementListItem::AchievementListItem() {
    // Both actions do nothing until a handler and a model are set.
    RegisterAction("Collect", [this] {
        if (OnItemSelected && model) OnItemSelected(model, this);
    });
    RegisterAction("Browse", [this] {
        if (OnItemBrowseSelected && model) OnItemBrowseSelected(model, this);
    });
}

void AchievementListItem::SetModel(ModelPtr achievement) {
    model = std::move(achievement);
    // A row that is not visible in the hierarchy only keeps the model; its widgets stay as they
    // were.
    if (gameObject()->activeInHierarchy()) UpdateView();
}

Engine::SpritePtr AchievementListItem::CupFor(int grade) const {
    // Grades count from 0: 0 and 1 show bronze, 2 and 3 silver, 4 and above gold.
    return grade <= 1 ? bronzeGrade : grade <= 3 ? silverGrade : goldGrade;
}

// Undoes what AnimateCollected leaves behind, such as groups faded to 0 or a scaled cup. The main
// group is not included; UpdateView sets it separately.
void AchievementListItem::ResetFades() const {
    for (const auto* group : {&progressCG, &collectButtonCG, &browseButtonCG, &inProgressCG, &completedCG})
        SetAlpha(*group, 1);
    if (Engine::UI::Image* image = bg.get()) image->SetAlpha(1);
    if (Engine::UI::Image* image = cup.get()) image->gameObject()->transform().localScale = {1, 1, 1};
}

void AchievementListItem::UpdateView() {
    if (!model) return;
    const Models::AchievementItemModel& a = *model;
    Engine::UI::Image* background = bg.get();
    // Reset.
    ResetFades();
    // Everything starts from the in-progress look and the branches below change only what differs,
    // so nothing from the row's previous state shows through.
    if (background) background->sprite = bgInprogress;
    SetShown(completed, false);
    SetShown(browseButton, false);
    SetShown(progressContainer, true);
    progress.SetLabelShown(true);
    SetShown(collectButton, false);
    SetShown(inProgress, true);
    SetAlpha(mainCG, 1);

    // Once every grade is collected, currentGrade equals the number of grades. With three grades
    // it is 3, and the clamp gives 2, so the row keeps showing the last grade.
    const int g = std::min(a.currentGrade, LastGrade(a));
    // An empty list gives a default grade instead of an out-of-range access, and a negative index
    // is raised to 0.
    const Models::AchievementGrade grade =
        a.grades.empty() ? Models::AchievementGrade{} : a.grades[static_cast<size_t>(std::max(0, g))];
    if (Engine::UI::Image* image = cup.get()) image->sprite = CupFor(g);
    if (Engine::UI::Text* title = titleLabel.get()) {
        const std::string text = Tamrook::Localization::Localized(a.key_title);
        // A title without a translation shows its key.
        title->SetText(text.empty() ? a.key_title : text);
    }
    if (Engine::UI::Text* day = dayLabel.get()) day->SetText(Popups::GoalText(a.key, grade.required));
    if (Engine::UI::Text* reward = rewardCollect.get()) reward->SetText(std::to_string(grade.reward));

    // Tests the unclamped value, since the clamped index never passes the last grade. An
    // achievement without grades counts as completed at grade 0.
    const bool allDone = a.currentGrade >= static_cast<int>(a.grades.size());
    if (!allDone) {
        progress.Show(a.progress, grade.required);
        // Reaching the goal exactly is enough: 10 of 10 swaps the progress bar for the collect
        // button.
        if (a.progress >= grade.required) {
            if (background) background->sprite = bgUnlocked;
            progress.SetLabelShown(false);
            SetShown(progressContainer, false);
            SetShown(collectButton, true);
        }
        return;
    }
    if (background) background->sprite = bgCompleted;
    SetAlpha(mainCG, DoneAlpha);
    SetShown(completed, true);
    SetShown(inProgress, false);
    // Passing the goal as both values draws a full bar, whatever progress the model holds.
    progress.Show(grade.required, grade.required);
}

// The object is deactivated only after the fade, because hiding it at once would cut the fade off.
// Without a group there is nothing to fade and it disappears immediately.
void AchievementListItem::FadeOutAndHide(const Engine::Ref<CanvasGroup>& group,
                                         const Engine::Ref<Engine::GameObject>& object) {
    CanvasGroup* g = group.get();
    if (!g) return SetShown(object, false);
    // The lambda holds a reference and not a raw pointer, since the object may be destroyed before
    // the fade ends.
    Engine::UI::DOFade(g, 0, FadeSeconds).OnComplete([object] {
        if (Engine::GameObject* o = object.get()) o->SetActive(false);
    });
}

void AchievementListItem::FadeIn(const Engine::Ref<CanvasGroup>& group,
                                 const Engine::Ref<Engine::GameObject>& object) {
    // The object is activated first and then made transparent, so the fade starts from 0 even if
    // an earlier one left it visible.
    SetShown(object, true);
    if (CanvasGroup* g = group.get()) {
        g->alpha = 0;
        Engine::UI::DOFade(g, 1, FadeSeconds);
    }
}

void AchievementListItem::AnimateCollected(int grade) {
    if (!model) return;
    FadeOutAndHide(collectButtonCG, collectButton);
    Engine::UI::Image* background = bg.get();
    // The argument is the grade just collected. With three grades, 0 and 1 lead on to a further
    // grade, while 2 is the last and plays the completed look.
    if (grade < LastGrade(*model)) {
        FadeIn(browseButtonCG, browseButton);
        if (background) {
            Engine::Ref<Engine::UI::Image> image(background);
            // The sprite is swapped while the background is fully transparent, so the change
            // itself is not seen.
            Engine::UI::DOFade(background, 0, HalfSeconds).OnComplete([image, next = bgInprogress] {
                if (!image) return;
                image->sprite = next;
                Engine::UI::DOFade(image.get(), 1, HalfSeconds);
            });
        }
        SetShown(progressContainer, true);
        progress.SetBar(0);
        if (CanvasGroup* g = progressCG.get()) {
            g->alpha = 0;
            Engine::UI::DOFade(g, 1, FadeSeconds);
        }
        if (Engine::UI::Image* image = cup.get()) {
            Engine::Ref<Engine::UI::Image> cupRef(image);
            // Collecting grade 1 turns the cup from bronze to silver; after grade 0 it stays
            // bronze but still grows and shrinks.
            const Engine::SpritePtr next = CupFor(grade + 1);
            Engine::Tweens::DOScale(image->gameObject(), CupGrowScale, HalfSeconds)
                .OnComplete([cupRef, next] {
                    if (!cupRef) return;
                    cupRef->sprite = next;
                    Engine::Tweens::DOScale(cupRef->gameObject(), 1.f, HalfSeconds);
                });
        }
    } else {
        // The background stays transparent only until the repaint below, which restores its alpha
        // together with the completed sprite.
        if (background) Engine::UI::DOFade(background, 0, FadeSeconds);
        if (CanvasGroup* g = progressCG.get()) Engine::UI::DOFade(g, DoneAlpha, FadeSeconds);
        progress.SetBar(1);
        FadeOutAndHide(inProgressCG, inProgress);
        FadeIn(completedCG, completed);
        if (CanvasGroup* g = mainCG.get()) Engine::UI::DOFade(g, DoneAlpha, FadeSeconds);
    }
    // The final repaint takes the labels, sprites and visibility from the model; if its grade had
    // not advanced, the row would return to the collect button.
    Invoke("Rebuild", FadeSeconds, [this] { UpdateView(); });
}

void AchievementListItem::Deserialize(Engine::TemplateReader& reader) {
    bronzeGrade = reader.Sprite("bronzeGrade");
    silverGrade = reader.Sprite("silverGrade");
    goldGrade = reader.Sprite("goldGrade");
    bgCompleted = reader.Sprite("bgCompleted");
    bgUnlocked = reader.Sprite("bgUnlocked");
    bgInprogress = reader.Sprite("bgInprogress");
    // The code above tests these references before using them, so a template that lacks one loses
    // that part of the look without breaking the row.
    reader.Ref("bg", bg);
    reader.Ref("cup", cup);
    reader.Ref("coinIcon", coinIcon);
    reader.Ref("dayLabel", dayLabel);
    reader.Ref("titleLabel", titleLabel);
    reader.Ref("rewardCollect", rewardCollect);
    reader.Ref("progressContainer", progressContainer);
    progress.Read(reader, "progressLabel", "progress");
    reader.Ref("mainCG", mainCG);
    reader.Ref("progressCG", progressCG);
    reader.Ref("collectButtonCG", collectButtonCG);
    reader.Ref("browseButtonCG", browseButtonCG);
    reader.Ref("inProgressCG", inProgressCG);
    reader.Ref("completedCG", completedCG);
    reader.Ref("collectButton", collectButton);
    reader.Ref("browseButton", browseButton);
    reader.Ref("inProgress", inProgress);
    reader.Ref("completed", completed);
}

} // namespace Kestrim::Pazzim::UI::ListItems
