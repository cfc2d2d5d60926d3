// The banner layer as the game builds it (its template), driven by fixed 1/60 s frames and taps
// through the real input queue.
#include "player/notifications/InGameNotificationsManager.h"

#include "common/MainFlags.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/FakeBannerGate.h"
#include "support/UiFixture.h"

using Kestrim::Pazzim::MainFlags;
using Kestrim::Pazzim::Core::Managers::InGameNotification;
using Kestrim::Pazzim::Core::Managers::InGameNotificationsManager;
namespace Models = Kestrim::Pazzim::Models;

namespace {

// Times in seconds become frame counts through this rate, so a 2 second delay is 120 frames.
// Checks allow about 2 frames either way for rounding at the edges.
constexpr int kFps = 60;

// Builds the layer from its template and keeps the gate in the test's hands, so a test can open a
// popup or the loading screen by setting a flag. Notifications are scheduled on the manager, and
// frames are then run until the banners change.
class InGameNotificationsTest : public UiTest {
protected:
    void Register() override { Kestrim::Pazzim::RegisterGame(); }
    void SetUp() override {
        UiTest::SetUp();
        auto view = Engine::Resources::LoadTemplate("Notifications/InGameNotifications");
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->Instantiate());
        manager = InGameNotificationsManager::instance();
        ASSERT_TRUE(manager);
        // These values fix the frame numbers used throughout: 120 frames of delay, 180 on screen
        // and 15 for each animation.
        manager->settings.Delay = 2;
        manager->settings.Duration = 3;
        manager->settings.AnimationOpenTime = 0.25f;
        manager->settings.AnimationCloseTime = 0.25f;
        manager->gate = gate;
        manager->Initialize();
        selections =
            InGameNotification::OnItemSelected.Add([this](InGameNotification* b) { selected.push_back(b); });
    }

    // Each call makes a distinct achievement. That matters because a second notification for the
    // same one is ignored.
    std::shared_ptr<Models::AchievementItemModel> Achievement(int grade = 0) {
        auto a = std::make_shared<Models::AchievementItemModel>();
        a->currentGrade = grade;
        a->key_title = "Star Collector";
        achievements.push_back(a);
        return a;
    }
    // Without an argument a new achievement is made, so two plain calls give two banners. Pass an
    // existing achievement to test the duplicate rule.
    std::shared_ptr<Models::InGameNotificationModel>
    Schedule(std::shared_ptr<Models::AchievementItemModel> a = nullptr) {
        auto model = std::make_shared<Models::InGameNotificationModel>();
        model->title = "Achievement unlocked!";
        model->achievement = a ? a : Achievement();
        model->description = model->achievement->key_title;
        manager->ScheduleNotification(model);
        return model;
    }
    // Skips empty entries and returns plain pointers that do not keep the banners alive. Fetch the
    // list again after frames in which a banner may have closed.
    std::vector<InGameNotification*> Banners() const {
        std::vector<InGameNotification*> out;
        for (const auto& b : manager->Notifications())
            if (b) out.push_back(b.get());
        return out;
    }
    // A waiting banner already exists in the list but is inactive, so being listed does not mean
    // being on screen.
    static bool Shown(InGameNotification* b) { return b && b->gameObject()->activeSelf(); }
    // Frames until the banner is shown (or the limit); how many ran.
    static int FramesUntilShown(InGameNotification* b, int limit) {
        // A frame runs before each check, so the smallest result is 1. On reaching the limit the
        // result is -1, which lies far outside the ranges the tests compare with.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (Shown(b)) return i;
        }
        return -1;
    }
    static Engine::Vector2 Centre(Engine::GameObject* o) { return o->transform().worldRect().center(); }

    std::shared_ptr<TestSupport::FakeBannerGate> gate = std::make_shared<TestSupport::FakeBannerGate>();
    InGameNotificationsManager* manager = nullptr;
    std::vector<InGameNotification*> selected;
    std::vector<std::shared_ptr<Models::AchievementItemModel>> achievements;
    uint64_t selections = 0;
};

TEST_F(InGameNotificationsTest, ABannerSlidesInAfterItsDelayAndLeavesAfterItsDuration) {
    Schedule(Achievement(1));
    // The banner object appears once a frame has run after scheduling, still hidden while its
    // delay counts down.
    Frames(1);
    ASSERT_EQ(Banners().size(), 1u);
    InGameNotification* banner = Banners()[0];
    EXPECT_EQ(banner->gameObject()->name(), "InGameNotificationItemRenderer");
    EXPECT_EQ(banner->gameObject()->parent(), manager->notificationsHolder.get());
    EXPECT_FALSE(Shown(banner));
    EXPECT_EQ(banner->title->text(), "Achievement unlocked!");
    EXPECT_EQ(banner->description->text(), "Star Collector");
    // The grade is used directly as the index into the icon list.
    EXPECT_EQ(banner->icon->sprite, manager->settings.achievementsGrade.at(1));

    EXPECT_NEAR(FramesUntilShown(banner, 3 * kFps), 2 * kFps, 2);
    EXPECT_EQ(manager->Peek(), banner);
    EXPECT_LT(banner->transform().localScale.y, 0.8f) << "it starts folded (from 0.75)";
    EXPECT_LT(banner->bg->color.a, 0.2f) << "and faded out";
    // Opening takes 0.25 s, or 15 frames, and one more frame lets scale and fade settle at exactly
    // 1.
    Frames(kFps / 4 + 1);
    EXPECT_FLOAT_EQ(banner->transform().localScale.y, 1);
    EXPECT_FLOAT_EQ(banner->bg->color.a, 1);
    EXPECT_FLOAT_EQ(banner->title->color.a, 1);

    // This reference turns false once the object is destroyed. The plain banner pointer could not
    // tell, and it must not be used after that.
    Engine::Ref<Engine::GameObject> object(banner->gameObject());
    // 180 - 15 - 4 is 161 frames, which with the 16 already run makes 177 of the 180 on screen.
    // The 6 frames that follow reach 183 and so pass the end.
    Frames(3 * kFps - kFps / 4 - 4);
    EXPECT_EQ(Banners().size(), 1u) << "still on screen just before its duration ends";
    Frames(6);
    EXPECT_TRUE(Banners().empty()) << "closing: out of the list";
    EXPECT_TRUE(object) << "the close animation plays";
    // Closing takes 15 frames after the banner has left the list, so the object outlives its list
    // entry by that long.
    Frames(kFps / 4 + 2);
    EXPECT_FALSE(object) << "gone once it has played";
    EXPECT_FALSE(manager->HasScheduled());
}

TEST_F(InGameNotificationsTest, ASecondBannerStartsCountingHalfWayThroughTheFirstsDelay) {
    auto first = Schedule();
    Schedule(first->achievement); // the same achievement again: ignored
    auto second = Schedule();
    Frames(1);
    ASSERT_EQ(Banners().size(), 2u);
    InGameNotification* a = Banners()[0];
    InGameNotification* b = Banners()[1];
    const int shownA = FramesUntilShown(a, 3 * kFps);
    EXPECT_NEAR(shownA, 2 * kFps, 2);
    EXPECT_FALSE(Shown(b));
    // The second count begins 1 second into the first delay and lasts 2 seconds. It ends at 3
    // seconds, which is 60 frames after the first banner appeared at 2.
    EXPECT_NEAR(FramesUntilShown(b, 2 * kFps), kFps, 2) << "about a second after the first";
    EXPECT_LT(a->gameObject()->GetSiblingIndex(), b->gameObject()->GetSiblingIndex());
    EXPECT_EQ(manager->Peek(), a);

    // Stacked in the holder, the first on top.
    Frames(kFps / 2);
    // The first banner has the lower sibling index and the greater height, so the stack grows
    // downwards.
    EXPECT_GT(Centre(a->gameObject()).y, Centre(b->gameObject()).y);
}

TEST_F(InGameNotificationsTest, NothingCountsDownWhileAPopupIsOpenOrTheWinAnimationRuns) {
    auto first = Schedule();
    Frames(kFps); // half its delay
    gate->popupOpen = true;
    // Ten seconds is far longer than the one second of delay left, so a banner that kept counting
    // would be on screen by now.
    Frames(10 * kFps);
    InGameNotification* banner = Banners().at(0);
    EXPECT_FALSE(Shown(banner)) << "frozen while the popup is open";
    gate->popupOpen = false;
    EXPECT_NEAR(FramesUntilShown(banner, 3 * kFps), kFps, 2) << "the rest of the delay after it closed";

    // Shown, it does not count down either; a second one waits meanwhile.
    Schedule();
    MainFlags::IsWinAnimation = true;
    // 600 frames is well past the 180 a banner normally stays, so still being shown proves that
    // its duration is frozen too.
    Frames(10 * kFps);
    EXPECT_TRUE(Shown(banner));
    ASSERT_EQ(Banners().size(), 2u);
    EXPECT_FALSE(Shown(Banners()[1]));
    MainFlags::IsWinAnimation = false;

    // The loading screen holds waiting banners but lets shown ones run out.
    gate->loadingScreen = true;
    // 190 frames cover the full 180 of the shown banner, which closes. The waiting one has not
    // used any of its delay, and so needs the whole 120 frames once the loading screen is gone.
    Frames(3 * kFps + 10);
    ASSERT_EQ(Banners().size(), 1u);
    EXPECT_FALSE(Shown(Banners()[0]));
    gate->loadingScreen = false;
    EXPECT_NEAR(FramesUntilShown(Banners()[0], 3 * kFps), 2 * kFps, 2);
}

TEST_F(InGameNotificationsTest, TapsSelectABannerOrCloseTheFirstShownOne) {
    auto* below = MakeCanvas("Screen");
    // This image lies behind the notification area and counts the taps that reach it, which shows
    // whether the layer lets a tap through or absorbs it.
    auto* button = MakeImage(below, "Behind", {540, 1700}, {1080, 400});
    int behindTaps = 0;
    struct Counter : Engine::Behaviour, Engine::UI::IPointerClickHandler {
        int* count = nullptr;
        void OnPointerClick(Engine::UI::PointerEventData&) override { ++*count; }
    };
    button->gameObject()->AddComponent<Counter>()->count = &behindTaps;
    // Without a banner the notification area takes no taps.
    Tap({540, 1700});
    EXPECT_EQ(behindTaps, 1);

    Schedule();
    Schedule();
    Frames(1);
    InGameNotification* a = Banners().at(0);
    InGameNotification* b = Banners().at(1);
    FramesUntilShown(a, 3 * kFps);
    // Half a second leaves the first banner fully open and the second still waiting, as that one
    // is due a full second after the first.
    Frames(kFps / 2);

    Tap(Centre(a->gameObject()));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], a);
    EXPECT_TRUE(Shown(a)) << "selecting leaves closing to start-up's handler";

    // Beside the card, inside the notification area: closes the first shown banner only.
    const Engine::Vector2 beside{20, Centre(a->gameObject()).y};
    Tap(beside);
    EXPECT_EQ(Banners().size(), 1u);
    EXPECT_EQ(Banners()[0], b);
    EXPECT_FALSE(Shown(b)) << "a waiting banner is not touched";
    EXPECT_EQ(behindTaps, 1) << "the tap did not reach the screen below";

    manager->CancelAllNotifications(); // only a waiting banner: nothing changes
    EXPECT_EQ(Banners().size(), 1u);
    // Cancelling closes a banner only once it is shown, so the wait has to come before the second
    // call.
    FramesUntilShown(b, 3 * kFps);
    manager->CancelAllNotifications();
    EXPECT_TRUE(Banners().empty());
}

TEST_F(InGameNotificationsTest, GradeIconsPastTheListUseTheLastOne) {
    // Grade 7 lies beyond the end of the icon list, so the lookup must be held to the last entry
    // instead of running past it.
    Schedule(Achievement(7));
    Frames(1);
    EXPECT_EQ(Banners().at(0)->icon->sprite, manager->settings.achievementsGrade.back());
}

} // namespace
