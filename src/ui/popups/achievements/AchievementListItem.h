#pragma once
// One achievement in the achievements popup: its cup (bronze, silver or gold by the grade in
// progress), title, goal, reward and progress; a collect button once the grade is reached, the
// completed mark once every grade is claimed; and the animation that follows a collect. Templates
// "ListItems/AchievementListItemRenderer" (tablets: "ListItems/AchievementListTabletItemRenderer");
// every field is a template value of the same name ("progressSlider" or "progress" for the bar).
// The buttons call the actions "Collect" and "Browse", which raise the class-wide callbacks.
#include "engine/texture/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "player/models/ItemModels.h"
#include "ui/popups/achievements/RowProgress.h"

#include <functional>
#include <memory>

namespace Kestrim::Pazzim::UI::ListItems {

class AchievementListItem : public Engine::Behaviour {
public:
    using ModelPtr = std::shared_ptr<Models::AchievementItemModel>;
    using Callback = std::function<void(const ModelPtr& model, AchievementListItem* row)>;

    static constexpr const char* PhoneTemplate = "ListItems/AchievementListItemRenderer";
    static constexpr const char* TabletTemplate = "ListItems/AchievementListTabletItemRenderer";
    static constexpr float DoneAlpha = 0.65f;
    static constexpr float FadeSeconds = 0.25f, HalfSeconds = 0.125f, CupGrowScale = 1.15f;

    // Set by the popup that shows the rows (process-wide, as every row shares them).
    static inline Callback OnItemSelected;       // collect
    static inline Callback OnItemBrowseSelected; // browse

    Engine::SpritePtr bronzeGrade, silverGrade, goldGrade, bgCompleted, bgUnlocked, bgInprogress;
    Engine::Ref<Engine::UI::Image> bg, cup;
    Engine::Ref<Engine::GameObject> coinIcon; // where the flying coins start
    Engine::Ref<Engine::UI::Text> dayLabel, titleLabel, rewardCollect;
    Engine::Ref<Engine::GameObject> progressContainer;
    Popups::RowProgress progress; // progressLabel with the bar
    Engine::Ref<Engine::UI::CanvasGroup> mainCG, progressCG, collectButtonCG, browseButtonCG, inProgressCG,
        completedCG;
    Engine::Ref<Engine::GameObject> collectButton, browseButton, inProgress, completed;

    AchievementListItem();

    const ModelPtr& Model() const { return model; }
    void SetModel(ModelPtr achievement); // redrawn at once when active, else when it starts
    void UpdateView();
    // The motion after grade `grade` was collected; the view is rebuilt when it ends.
    void AnimateCollected(int grade);
    bool IsAnimating() const { return IsInvoking("Rebuild"); }
    Engine::SpritePtr CupFor(int grade) const; // 0-1 bronze, 2-3 silver, 4 and above gold

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Start() override { UpdateView(); }

private:
    void FadeOutAndHide(const Engine::Ref<Engine::UI::CanvasGroup>& group,
                        const Engine::Ref<Engine::GameObject>& object);
    void FadeIn(const Engine::Ref<Engine::UI::CanvasGroup>& group,
                const Engine::Ref<Engine::GameObject>& object);
    void ResetFades() const;

    ModelPtr model;
};

} // namespace Kestrim::Pazzim::UI::ListItems
