#include "app/DevBanners.h"

#include "common/localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "player/achievements/AchievementsManager.h"
#include "player/notifications/InGameNotificationsManager.h"

namespace Kestrim::Pazzim {
namespace {
using Core::Managers::AchievementsManager;
using Core::Managers::InGameNotificationsManager;

// "A popup is open" while the harness's popup panel is shown; there is no loading screen here.
class PanelGate : public Core::Managers::IBannerGate {
public:
    explicit PanelGate(Engine::Ref<Engine::GameObject> panel) : panel_(panel) {}
    // Read afresh on each call, so opening or closing the panel takes effect without telling the
    // banner layer. With no panel set, no popup counts as open.
    bool AnyPopupOpen() const override { return panel_ && panel_->activeSelf(); }
    bool OnLoadingScreen() const override { return false; }

private:
    Engine::Ref<Engine::GameObject> panel_;
};
} // namespace

void DevBannerHarness::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("popup", popup);
    reader.Ref("selectedLabel", selectedLabel);
}

void DevBannerHarness::Awake() {
    // Actions are registered under names; the two popup ones do nothing when the template set no
    // popup.
    RegisterAction("ReachGrade", [this] { ReachGrade(); });
    RegisterAction("OpenPopup", [this] {
        if (popup) popup->SetActive(true);
    });
    RegisterAction("ClosePopup", [this] {
        if (popup) popup->SetActive(false);
    });
}

void DevBannerHarness::Start() {
    using Tamrook::Localization::LocalizationManager;
    if (!LocalizationManager::instance())
        Engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    if (!InGameNotificationsManager::instance())
        if (auto layer = Engine::Resources::LoadTemplate("Notifications/InGameNotifications"))
            layer->Instantiate();
    // The instance is asked for again because the template may have failed to load. The gate is
    // set before Initialize, so the layer has it from the start.
    if (auto* banners = InGameNotificationsManager::instance()) {
        banners->gate = std::make_shared<PanelGate>(popup);
        banners->Initialize();
    }
    if (!AchievementsManager::instance())
        Engine::GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
    AchievementsManager::instance()->Initialize();
    AchievementsManager::instance()->ResetQuestsProgress();
    Core::Managers::InGameNotification::OnItemSelected.Add(this, &DevBannerHarness::OnBannerSelected);
}

void DevBannerHarness::Update() {
    if (auto* achievements = AchievementsManager::instance()) achievements->UpdateTimer();
}

// Counts the tap whichever banner it came from; the label is optional.
void DevBannerHarness::OnBannerSelected(Core::Managers::InGameNotification*) {
    ++_selections;
    if (selectedLabel) selectedLabel->SetText("Banner taps: " + std::to_string(_selections));
    if (auto* banners = InGameNotificationsManager::instance()) banners->CancelAllNotifications();
}

// Lifts the first unfinished CompleteNPuzzles achievement exactly to its current grade's
// requirement: with 10 required and progress at 7, it adds 3.
void DevBannerHarness::ReachGrade() {
    auto* achievements = AchievementsManager::instance();
    if (!achievements) return;
    for (const auto& a : achievements->GetAchievements()) {
        if (a->achievementType != Models::AchievementType::CompleteNPuzzles) continue;
        achievements->CompleteAchievement(*a); // a grade reached earlier moves on first
        // currentGrade is read after the claim above, which may have moved it. Past the last grade
        // there is no requirement to index, so the method stops.
        if (a->currentGrade >= static_cast<int>(a->grades.size())) return;
        const int left = a->grades[static_cast<size_t>(a->currentGrade)].required - a->progress;
        if (left > 0) achievements->AddAchievementProgress(a->achievementType, left);
    }
}

} // namespace Kestrim::Pazzim
