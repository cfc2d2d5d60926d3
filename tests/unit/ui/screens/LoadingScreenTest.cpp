// The loading screen between two screens: where it leads, its half-second bar, and the flag it
// puts back when it goes.
#include "common/Constants.h"
#include "common/MainFlags.h"
#include "engine/ui/Image.h"
#include "support/GameplayScreenFixture.h"

#include <gtest/gtest.h>

using namespace Kestrim::Pazzim;
using S = UI::MainScreensStates;
using UI::Screens::LoadingScreen;

namespace {

TEST(LoadingScreenTarget, FollowsTheScreenLeftAndTheNextLevelFlag) {
    struct Case {
        S previous;
        bool nextLevel, tablet;
        std::optional<S> target;
    };
    const Case cases[] = {
        {S::GameplayScreenState, true, false, S::GameplayScreenState},
        {S::GameplayScreenState, false, false, S::LevelsPacksScreenState},
        {S::GameplayTabletScreenState, false, true, S::LevelsPacksTabletScreenState},
        {S::LevelsPacksScreenState, false, false, S::GameplayScreenState},
        {S::LevelsPacksTabletScreenState, true, true, S::GameplayTabletScreenState},
        {S::EmptyState, true, false, std::nullopt},
        {S::LoadingScreenState, true, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadingScreen::Target(c.previous, c.nextLevel, c.tablet), c.target)
            << UI::ToString(c.previous) << " next level " << c.nextLevel;
}

class LoadingScreenTest : public GameplayScreenTest {
protected:
    S State() const { return stage.navigation->CurrentState; }
    LoadingScreen* Loading() const { return dynamic_cast<LoadingScreen*>(stage.navigation->GetCurScreen()); }
};

TEST_F(LoadingScreenTest, FillsForHalfASecondThenOpensTheNextScreenAndPutsNextLevelBack) {
    WriteScreen("LevelsPacksScreen", R"(["LevelsPacksScreenState"])", true);
    ASSERT_TRUE(BuildGame());
    stage.navigation->Goto(S::LevelsPacksScreenState, "test");
    ASSERT_TRUE(StepUntil([this] { return State() == S::LevelsPacksScreenState; }));

    // From the packs screen: always the gameplay screen.
    Prepare({});
    LoadingScreen::NextLevel = false;
    Gameplay::PieceTouchDetector::LOCK = true;
    stage.navigation->Goto(S::LoadingScreenState, "test");
    ASSERT_TRUE(StepUntil([this] { return State() == S::LoadingScreenState; }));
    EXPECT_FALSE(Gameplay::PieceTouchDetector::LOCK) << "the loading screen frees the input";
    const float shown = Engine::Time::time();
    Wait(0.25f);
    EXPECT_NEAR(Loading()->PreloaderFill->fillAmount, 0.75f, 0.05f)
        << "half way, with the default out-quad easing";
    EXPECT_EQ(Loading()->PreloaderLabel->text(), "Loading...");
    ASSERT_TRUE(StepUntil([this] { return State() == S::GameplayScreenState; }, 2));
    EXPECT_NEAR(Engine::Time::time() - shown, 0.5f, 0.1f) << "half a second, and the template's load";

    // From the gameplay screen with NextLevel false: the packs screen; NextLevel is true again once
    // the loading screen is gone.
    LoadingScreen::NextLevel = false;
    stage.navigation->Goto(S::LoadingScreenState, "test");
    ASSERT_TRUE(StepUntil([this] { return State() == S::LevelsPacksScreenState; }, 2));
    Frames(1);
    EXPECT_TRUE(LoadingScreen::NextLevel);
}

TEST_F(LoadingScreenTest, AChosenDebugLayoutIsPlayedNext) {
    WriteScreen("LevelsPacksScreen", R"(["LevelsPacksScreenState"])", true);
    ASSERT_TRUE(BuildGame());
    Play({});
    Constants::DEBUG_BUILD = true;
    MainFlags::DebugPreset = "hex34";
    LoadingScreen::NextLevel = false; // would lead to the packs screen
    stage.navigation->Goto(S::LoadingScreenState, "test");
    ASSERT_TRUE(StepUntil([this] { return State() == S::LoadingScreenState; }));
    ASSERT_TRUE(StepUntil([this] { return State() == S::GameplayScreenState && Ready(); }, 4));
    EXPECT_EQ(Rules().diffName, "hex34");
    EXPECT_EQ(MainFlags::DebugPreset, "none") << "used once";
}

} // namespace
