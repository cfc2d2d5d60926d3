/*
 * Fills a popup with two lists of rows, one of achievements and one of quests, both built by the
 * same sort-and-instantiate template from the models AchievementsManager hands out. A tap on a row
 * travels through the row type's static callback to this popup, which checks the model, marks the
 * claim in ClaimsInFlight and starts the coin flight. Payment happens only in the callback given
 * to that flight, so it does not depend on the popup still being open. ClaimsInFlight is static
 * for the same reason: it outlives the popup that filled it.
 */
#include "ui/popups/achievements/AchievementsPopup.h"

#include "common/MainFlags.h"
#include "common/sound/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Layout.h"
#include "player/achievements/AchievementsManager.h"
#include "player/economy/CoinFlows.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/popups/PopupCoinFlight.h"
#include "ui/widgets/coins/PlayerCoins.h"

#include <algorithm>
#include <limits>

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Core::Managers::AchievementsManager;
using ListItems::AchievementListItem;
using ListItems::QuestListItem;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;

// Larger than any real ratio, so a goal that requires nothing sorts ahead of the others.
constexpr double kReady = std::numeric_limits<double>::max();

// Sort keys, highest first: progress over the requirement; finished ones -1, so they go last.
double Key(const Models::AchievementItemModel& a) {
    // A currentGrade equal to the number of grades means that all are claimed; checking the range
    // here also keeps the index below valid.
    if (a.currentGrade < 0 || a.currentGrade >= static_cast<int>(a.grades.size())) return -1;
    const int required = a.grades[static_cast<size_t>(a.currentGrade)].required;
    // With 10 required, a progress of 15 gives 1.5 and 6 gives 0.6. Reached goals thus have keys
    // of 1 or more and stand before those still in progress.
    return required > 0 ? static_cast<double>(a.progress) / required : kReady;
}
double Key(const Models::QuestItemModel& q) {
    if (q.completed) return -1;
    return q.required > 0 ? static_cast<double>(q.progress) / q.required : kReady;
}

void DestroyRows(auto& rows) {
    for (auto& row : rows)
        if (row) {
            // Hidden before it is destroyed, so the old row is out of view even if the destruction
            // takes effect later.
            row->gameObject()->SetActive(false);
            Engine::Object::Destroy(row->gameObject());
        }
    rows.clear();
}

// One row per model, ready ones first, from the device kind's template, named key_<n>.
template <class Row, class Model>
void BuildRows(Engine::GameObject* container, std::vector<std::shared_ptr<Model>> models,
               std::vector<Engine::Ref<Row>>& rows) {
    if (!container) return;
    // The models come in by value, so only this copy is reordered. The stable sort keeps the
    // manager's order among equal keys, for example several goals at 0.
    std::stable_sort(models.begin(), models.end(),
                     [](const auto& a, const auto& b) { return Key(*a) > Key(*b); });
    const char* path = MainFlags::IsIPad ? Row::TabletTemplate : Row::PhoneTemplate;
    // An empty list loads no template and is not an error; only a template that is needed and
    // missing gets logged.
    const Engine::TemplatePtr prefab = models.empty() ? nullptr : Engine::Resources::LoadTemplate(path);
    if (!models.empty() && !prefab) {
        Engine::Debug::LogError(std::string("AchievementsPopup: the row template ") + path +
                                " cannot be loaded");
        return;
    }
    for (size_t i = 0; i < models.size(); ++i) {
        Engine::GameObject* object = prefab->Instantiate(container);
        Row* row = object ? object->GetComponent<Row>() : nullptr;
        if (!row) {
            Engine::Debug::LogError(std::string("AchievementsPopup: ") + path + " has no row controller");
            if (object) Engine::Object::Destroy(object);
            // Further copies of the same template would lack the controller too, so building stops
            // here; the rows already made stay.
            return;
        }
        object->SetName(models[i]->key + "_" + std::to_string(i + 1));
        object->SetActive(true);
        // The row is activated before it gets its model, so SetModel can draw it at once; under an
        // inactive parent the drawing waits for the row's Start.
        row->SetModel(models[i]);
        rows.emplace_back(row);
    }
    Engine::Resources::UnloadUnusedAssets();
}

// The kind keeps ids apart that both lists may use: "achievement:7" and "quest:7" are separate
// claims.
std::string ClaimKey(const char* kind, int id) {
    return std::string(kind) + ":" + std::to_string(id);
}

void PlayClick() {
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->PlaySFX("click");
}

} // namespace

void AchievementsPopup::InternalShow() {
    BuildAchievementsList();
    // At zero the next Update does its periodic work at once instead of waiting a full period; the
    // call below fills the label before that.
    timerSecondCounter = 0;
    RefreshTimer();
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMOpenTab,
                             {{AnalyticsEvent::ParameterTabId, "achievements"},
                              {AnalyticsEvent::ParameterPrevTab, AnalyticsUtil::PrevTab}});
    // Stored after the event is sent, because the event reports the previous tab.
    AnalyticsUtil::PrevTab = "achievements";
}

void AchievementsPopup::BuildAchievementsList() {
    DestroyRows(achievementChildren);
    if (const auto* manager = AchievementsManager::instance())
        BuildRows(tileList.get(), manager->GetAchievements(), achievementChildren);
    const Engine::Ref<AchievementsPopup> self(this);
    // The callbacks are static, so the popup that built its rows last receives the taps. They hold
    // a Ref and test it, as the popup may be gone when one is raised.
    AchievementListItem::OnItemSelected = [self](const auto& model, AchievementListItem* row) {
        if (self) self->OnAchievementSelected(model, row);
    };
    AchievementListItem::OnItemBrowseSelected = [self](const auto& model, AchievementListItem*) {
        if (self) self->OnBrowseSelected(model->categoryId);
    };
    BuildQuestsList();
}

void AchievementsPopup::BuildQuestsList() {
    DestroyRows(questsChildren);
    if (const auto* manager = AchievementsManager::instance())
        BuildRows(tileQuestsList.get(), manager->GetQuests(), questsChildren);
    const Engine::Ref<AchievementsPopup> self(this);
    QuestListItem::OnItemSelected = [self](const auto& model, QuestListItem* row) {
        if (self) self->OnQuestSelected(model, row);
    };
    QuestListItem::OnItemBrowseSelected = [self](const auto& model, QuestListItem*) {
        if (self) self->OnBrowseSelected(model->categoryId);
    };
}

void AchievementsPopup::OnAchievementSelected(const AchievementListItem::ModelPtr& model,
                                              AchievementListItem* row) {
    if (!model || model->grades.empty()) return;
    // Clamped so that the index below is valid even when all grades are claimed: with 3 grades and
    // currentGrade 3, grade becomes 2, and the currentGrade test after it then refuses the claim.
    const int grade = std::min(model->currentGrade, static_cast<int>(model->grades.size()) - 1);
    const Models::AchievementGrade claimed = model->grades[static_cast<size_t>(std::max(0, grade))];
    if (model->progress < claimed.required || model->currentGrade >= static_cast<int>(model->grades.size()))
        return;
    const std::string key = ClaimKey("achievement", model->ID());
    if (!ClaimsInFlight.insert(key).second) return; // its coins are already on their way
    PlayClick();
    const Engine::Ref<AchievementsPopup> self(this);
    const Engine::Ref<AchievementListItem> rowRef(row);
    FlyCoins(*gameObject(), row ? row->coinIcon.get() : nullptr, [self, rowRef, model, grade, key] {
        // Erased before any return, so a refused claim can be tried again and the next grade can
        // be collected.
        ClaimsInFlight.erase(key);
        auto* manager = AchievementsManager::instance();
        // Paid only for the grade the player collected, and only when the manager takes the claim.
        const auto pay = [](int reward) {
            Core::Managers::CoinFlows::AddAchievementReward(*Widgets::PlayerUser(), reward);
        };
        // The grade is compared again because the model may have changed during the flight; if it
        // did, nothing is paid.
        if (!manager || model->currentGrade != grade || !manager->CompleteAchievement(*model, pay)) return;
        // The achievement row animates in place and its list is not rebuilt, so it keeps its
        // position until the next BuildAchievementsList.
        if (AchievementListItem* r = rowRef.get()) r->AnimateCollected(grade);
        if (self) self->CustomAction("claim");
    });
}

void AchievementsPopup::OnQuestSelected(const QuestListItem::ModelPtr& model, QuestListItem* row) {
    if (!model || model->completed || model->progress < model->required) return;
    const std::string key = ClaimKey("quest", model->ID());
    if (!ClaimsInFlight.insert(key).second) return;
    PlayClick();
    SetQuestLayoutEnabled(false); // the rows hold still while the coins leave
    const Engine::Ref<AchievementsPopup> self(this);
    FlyCoins(*gameObject(), row ? row->coinIcon.get() : nullptr, [self, model, key] {
        ClaimsInFlight.erase(key);
        auto* manager = AchievementsManager::instance();
        const auto pay = [](int reward) {
            Core::Managers::CoinFlows::AddQuestReward(*Widgets::PlayerUser(), reward);
        };
        const bool paid = manager && manager->CompleteQuest(*model, pay);
        AchievementsPopup* popup = self.get();
        if (!popup) return;
        if (paid) popup->CustomAction("claim_quest");
        // Rebuilt whether or not the claim was accepted; a quest that is now completed gets the
        // key -1 and moves to the end. The layout comes back on afterwards, to place the new rows.
        popup->BuildQuestsList();
        popup->SetQuestLayoutEnabled(true);
    });
}

void AchievementsPopup::OnBrowseSelected(int categoryId) {
    PlayClick();
    CustomActAndClose(std::to_string(categoryId));
}

void AchievementsPopup::SetQuestLayoutEnabled(bool enabled) const {
    if (Engine::GameObject* list = tileQuestsList.get())
        if (auto* layout = list->GetComponent<Engine::UI::HorizontalLayoutGroup>())
            layout->SetEnabled(enabled);
}

void AchievementsPopup::RefreshTimer() {
    const auto* manager = AchievementsManager::instance();
    if (Engine::UI::Text* label = timerLabel.get()) label->SetText(manager ? manager->GetTimeString() : "");
}

void AchievementsPopup::Update() {
    timerSecondCounter -= Engine::Time::deltaTime();
    if (timerSecondCounter > 0) return;
    for (const auto& row : questsChildren)
        if (row) row->UpdateView();
    // The counter restarts from the full period and drops the overshoot: with a period of 1 and
    // frames of 0.3 s, the work runs on every fourth frame, 1.2 s apart.
    timerSecondCounter = timerSecond;
    RefreshTimer();
}

void AchievementsPopup::Deserialize(Engine::TemplateReader& reader) {
    BasePopup::Deserialize(reader);
    reader.Required("tileList", tileList);
    reader.Required("tileQuestsList", tileQuestsList);
    reader.Ref("timerLabel", timerLabel);
    reader.Read("timerSecond", timerSecond);
}

} // namespace Kestrim::Pazzim::UI::Popups
