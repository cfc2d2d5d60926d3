#pragma once
// One daily quest in the achievements popup: its goal, progress and reward, a claim button once
// the goal is reached, and the claimed look (greyed, the done plate) once its reward is taken.
// Templates "ListItems/QuestListItemRenderer" (tablets: "ListItems/QuestListTabletItemRenderer");
// every field is a template value of the same name ("progressSlider" or "progress" for the bar).
// The buttons call the actions "Claim" and "Browse", which raise the class-wide callbacks.
#include "engine/texture/Sprite.h"
#include "engine/ui/Canvas.h"
#include "player/models/ItemModels.h"
#include "ui/popups/achievements/RowProgress.h"

#include <functional>
#include <memory>

namespace Kestrim::Pazzim::UI::ListItems {

class QuestListItem : public Engine::Behaviour {
public:
    using ModelPtr = std::shared_ptr<Models::QuestItemModel>;
    using Callback = std::function<void(const ModelPtr& model, QuestListItem* row)>;

    static constexpr const char* PhoneTemplate = "ListItems/QuestListItemRenderer";
    static constexpr const char* TabletTemplate = "ListItems/QuestListTabletItemRenderer";

    // Set by the popup that shows the rows (process-wide, as every row shares them).
    static inline Callback OnItemSelected;       // claim
    static inline Callback OnItemBrowseSelected; // browse

    Engine::Ref<Engine::UI::Image> bg;
    Engine::SpritePtr bgCompleted, bgInprogress;
    Engine::Ref<Engine::UI::CanvasGroup> claimedCG; // switched on for a claimed quest
    Engine::Ref<Engine::GameObject> coinIcon;       // where the flying coins start
    Engine::Ref<Engine::GameObject> plateReward, plateDoneReward, buttonBrowse, buttonClaim, buttonClaimed;
    Engine::Ref<Engine::UI::Text> title, rewardLabel, rewardDoneLabel;
    Engine::Ref<Engine::GameObject> progressContainer;
    Popups::RowProgress progress; // progressLabel with the bar

    QuestListItem();

    const ModelPtr& Model() const { return model; }
    void SetModel(ModelPtr quest); // redrawn at once when active, else when it starts
    void UpdateView();

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Start() override { UpdateView(); }

private:
    ModelPtr model;
};

} // namespace Kestrim::Pazzim::UI::ListItems
