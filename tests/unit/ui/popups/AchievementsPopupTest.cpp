// The achievements popup of the shipped templates with the achievements manager over the shipped
// definitions: each claim pays exactly once, whatever is tapped during the flight; the rows are
// ordered and drawn by state; browse reports the category id.
#include "ui/popups/achievements/AchievementsPopup.h"
#include "player/achievements/AchievementsManager.h"
#include "support/PopupFixture.h"

#include <algorithm>

namespace {
using Kestrim::Pazzim::Core::Managers::AchievementsManager;
using Kestrim::Pazzim::Models::AchievementType;
using Kestrim::Pazzim::Models::QuestType;
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::ListItems::AchievementListItem;
using Kestrim::Pazzim::UI::ListItems::QuestListItem;
using Kestrim::Pazzim::UI::Popups::AchievementsPopup;

// The popup and the manager work on the same models: tests set progress through the manager or
// straight on a model, open the popup, tap its rows and then read coins, models and recorded
// answers. The coins arrive frames after the tap, so UntilCoinsArrived has to run before a payment
// is checked.
class AchievementsPopupTest : public PopupTest {
protected:
    // SetUp asks this before building the stage, so a derived fixture picks the tablet layout by
    // overriding it and needs no SetUp of its own.
    virtual bool Tablet() const { return false; }
    AchievementsManager* manager = nullptr;

    void SetUp() override {
        PopupTest::SetUp();
        Build(Tablet());
        manager = Engine::GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
        // Initialize is called before any test body, since the lookups below read the achievements
        // and quests it prepares.
        manager->Initialize();
    }
    // Hands out the manager's own shared model, not a copy, so a change made through it is seen by
    // a popup opened later. The result is null when no achievement has the type, which tests
    // assert before use.
    std::shared_ptr<Kestrim::Pazzim::Models::AchievementItemModel> Achievement(AchievementType type) const {
        for (const auto& a : manager->GetAchievements())
            if (a->achievementType == type) return a;
        return nullptr;
    }
    std::shared_ptr<Kestrim::Pazzim::Models::QuestItemModel> Quest(QuestType type) const {
        for (const auto& q : manager->GetQuests())
            if (q->questType == type) return q;
        return nullptr;
    }
    AchievementsPopup* OpenPopup() { return Open<AchievementsPopup>(PopupTypes::AchievementsPopup); }
    // Rows are found by model id because their position depends on state. References that are
    // empty or whose row was destroyed are skipped, and null means that no row shows that id.
    template <class Row> static Row* RowOf(const std::vector<Engine::Ref<Row>>& rows, int id) {
        for (const auto& row : rows)
            if (row && row->Model()->ID() == id) return row.get();
        return nullptr;
    }
    // Counts whole strings that are equal, so "custom:claim_quest" does not add to the count of
    // "custom:claim".
    long Claims(const char* custom) const { return std::count(answers.begin(), answers.end(), custom); }
};

TEST_F(AchievementsPopupTest, AGradeIsPaidOnceThoughCollectIsTappedAgainDuringTheFlight) {
    const auto puzzles = Achievement(AchievementType::CompleteNPuzzles);
    ASSERT_TRUE(puzzles);
    // The grades are copied, so the expected rewards and requirements stay fixed whatever claiming
    // does to the model.
    const auto first = puzzles->grades[0], second = puzzles->grades[1];
    // Two more than the first grade needs. Claiming takes off the requirement and must leave
    // exactly 2, which is checked below.
    manager->AddAchievementProgress(AchievementType::CompleteNPuzzles, first.required + 2);
    AchievementsPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    AchievementListItem* row = RowOf(popup->achievementChildren, puzzles->ID());
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->collectButton->activeInHierarchy());
    TapOn(row->collectButton.get());
    // The second tap lands while the coins of the first still fly, before anything is paid, so it
    // must not start another claim.
    TapOn(row->collectButton.get());
    EXPECT_EQ(Coins(), 0) << "paid only when the coins arrive";
    UntilCoinsArrived();
    EXPECT_EQ(Coins(), first.reward);
    EXPECT_EQ(puzzles->currentGrade, 1);
    EXPECT_EQ(puzzles->progress, 2) << "the surplus carries over";
    EXPECT_EQ(Claims("custom:claim"), 1);

    // The next grade reached, collected and then collected again from a popup opened anew while
    // its coins fly: one more payment, for that grade only.
    manager->AddAchievementProgress(AchievementType::CompleteNPuzzles, 2 * second.required);
    // The popup is closed and opened anew after progress was added. That progress was 2 and is now
    // 2 + 2 * second.required, so the second grade is reached with more than its requirement to
    // spare.
    popup->CancelAndClose();
    Frames(2);
    popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    TapOn(RowOf(popup->achievementChildren, puzzles->ID())->collectButton.get());
    // Closed straight after the tap, with the coins still on their way: the payment must outlive
    // the popup, and the row of the next popup must not pay for the same grade again.
    popup->CancelAndClose();
    Frames(2);
    popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    // The row is looked up again because the earlier pointer belongs to a popup that is closed by
    // now.
    row = RowOf(popup->achievementChildren, puzzles->ID());
    TapOn(row->collectButton.get());
    UntilCoinsArrived();
    // The total covers both tests of repetition: a grade paid twice in either half would make it
    // larger than the two rewards.
    EXPECT_EQ(Coins(), first.reward + second.reward);
    EXPECT_EQ(puzzles->currentGrade, 2);
    const auto soft = analytics.Last("soft_currency");
    EXPECT_EQ(soft["category"], "achievement_reward");
    EXPECT_EQ(soft["item_id"], "achievement");
}

TEST_F(AchievementsPopupTest, AQuestIsPaidOnceAndMovesToTheEndOfItsList) {
    const auto hints = Quest(QuestType::UseNHints);
    ASSERT_TRUE(hints);
    // The quest is brought to its requirement by one call per step, with the default amount.
    for (int i = 0; i < hints->required; ++i)
        manager->AddQuestProgress(QuestType::UseNHints);
    AchievementsPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->questsChildren.front()->Model(), hints) << "the quest ready to claim comes first";
    // The pointer is taken before the claim, while the quest is first. Claiming reorders the list,
    // so the checks after it read the last entry instead of this row.
    QuestListItem* row = popup->questsChildren.front().get();
    ASSERT_TRUE(row->buttonClaim->activeInHierarchy());
    TapOn(row->buttonClaim.get());
    TapOn(row->buttonClaim.get());
    UntilCoinsArrived();
    EXPECT_EQ(Coins(), hints->reward);
    EXPECT_TRUE(hints->completed);
    EXPECT_EQ(Claims("custom:claim_quest"), 1);
    ASSERT_EQ(popup->questsChildren.back()->Model(), hints) << "a claimed quest goes last";
    EXPECT_TRUE(popup->questsChildren.back()->buttonClaimed->activeSelf());
    EXPECT_FALSE(popup->questsChildren.back()->buttonClaim->activeSelf());
    EXPECT_EQ(analytics.Last("soft_currency")["category"], "quest_reward");
}

TEST_F(AchievementsPopupTest, RowsAreOrderedAndDrawnByState) {
    const auto stars = Achievement(AchievementType::CollectNStars);
    const auto packs = Achievement(AchievementType::BuyNPuzzlesPacks);
    const auto events = Achievement(AchievementType::CompleteNEvents);
    ASSERT_TRUE(stars && packs && events);
    stars->progress = 3; // below its requirement
    // The index of the last grade: with three grades it is 2, while a value of 3, the number of
    // grades, means that every one is claimed.
    packs->currentGrade = static_cast<int>(packs->grades.size()) - 1;
    packs->progress = packs->grades.back().required;                // the last grade reached
    events->currentGrade = static_cast<int>(events->grades.size()); // every grade claimed
    // The three models are set before opening, so the rows are sorted and drawn from these states
    // from the start.
    AchievementsPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->achievementChildren.size(), manager->GetAchievements().size());
    EXPECT_EQ(popup->achievementChildren.front()->Model(), packs) << "ready first";
    EXPECT_EQ(popup->achievementChildren.back()->Model(), events) << "finished last";
    // A row's object is named by its achievement's key and its place counted from one, so the last
    // of N rows ends in N.
    EXPECT_EQ(popup->achievementChildren.back()->gameObject()->name(),
              events->key + "_" + std::to_string(popup->achievementChildren.size()));

    AchievementListItem* starsRow = RowOf(popup->achievementChildren, stars->ID());
    EXPECT_FALSE(starsRow->collectButton->activeSelf());
    // The action is called directly because the hidden button cannot be tapped; the refusal must
    // come from the handler itself and not only from hiding the button.
    starsRow->FindAction("Collect")(); // a grade not reached yet: nothing happens
    UntilCoinsArrived();
    EXPECT_EQ(Coins(), 0);
    // Progress is shown against the current grade, still the first here, so the label reads 3 out
    // of that grade's requirement.
    EXPECT_EQ(starsRow->progress.label->text(), "3/" + std::to_string(stars->grades[0].required));

    AchievementListItem* eventsRow = RowOf(popup->achievementChildren, events->ID());
    EXPECT_TRUE(eventsRow->completed->activeSelf());
    EXPECT_FALSE(eventsRow->inProgress->activeSelf());
    EXPECT_FLOAT_EQ(eventsRow->mainCG->alpha, AchievementListItem::DoneAlpha);

    // Collecting the last grade leaves the row greyed, with the completed mark and a full bar.
    AchievementListItem* packsRow = RowOf(popup->achievementChildren, packs->ID());
    TapOn(packsRow->collectButton.get());
    UntilCoinsArrived();
    Frames(30); // the row's motion, then its view again
    // Only the last grade is paid. The earlier ones were passed over by setting currentGrade
    // directly, and their rewards must not be added.
    EXPECT_EQ(Coins(), packs->grades.back().reward);
    EXPECT_TRUE(packsRow->completed->activeSelf());
    EXPECT_FLOAT_EQ(packsRow->mainCG->alpha, AchievementListItem::DoneAlpha);
    EXPECT_FLOAT_EQ(packsRow->progress.fill->fillAmount, 1);
}

TEST_F(AchievementsPopupTest, BrowseReportsTheCategoryAndCloses) {
    AchievementsPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    QuestListItem* row = popup->questsChildren.back().get();
    row->FindAction("Browse")();
    // Order matters: the category is reported first and the popup closes after it, so the receiver
    // of the custom answer hears it before the close.
    EXPECT_EQ(answers,
              (std::vector<std::string>{"custom:" + std::to_string(row->Model()->categoryId), "close"}));
    EXPECT_FALSE(stage.popups->IsPopupAdded(PopupTypes::AchievementsPopup));
}

// Reuses the whole phone fixture, manager and helpers included, on a stage built for a tablet.
class AchievementsTabletPopupTest : public AchievementsPopupTest {
protected:
    bool Tablet() const override { return true; }
};

TEST_F(AchievementsTabletPopupTest, TheTabletPopupBuildsItsRowsFromTheTabletTemplates) {
    // Opened by its own popup type, since OpenPopup asks for the phone one; the class behind both
    // is the same.
    auto* popup = Open<AchievementsPopup>(PopupTypes::AchievementsTabletPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->achievementChildren.size(), manager->GetAchievements().size());
    EXPECT_EQ(popup->questsChildren.size(), manager->GetQuests().size());
    const float phoneWidth = 920; // the phone row's width in its template
    // Equal row counts would hold for phone rows too, so the width tells the templates apart: a
    // tablet row must be strictly wider than 920.
    EXPECT_GT(popup->achievementChildren.front()->transform().rect().width, phoneWidth);
}

} // namespace
