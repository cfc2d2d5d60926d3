// The loading screen between two screens: where it leads, its half-second bar, and the flag it
// puts back when it goes.
#include "common/Constants.h"
#include "common/MainFlags.h"
#include "engine/ui/Image.h"
#include "support/GameplayScreenFixture.h"
#include "ui/screens/loading/GameLoaderAnimator.h"

#include <gtest/gtest.h>

using namespace Kestrim::Pazzim;
using S = UI::MainScreensStates;
using UI::Screens::LoadingScreen;

namespace {

// Target takes all it needs as arguments, so the table can check it with no game running. Leaving
// a gameplay screen leads to gameplay again with nextLevel true and to the packs with it false.
// Leaving a packs screen leads to gameplay with either value, each tried once. The two remaining
// states lead nowhere and give nullopt. In the rows that lead somewhere the tablet flag agrees
// with the screen left, so the table does not settle which of the two picks the tablet variant.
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

// Loading() gives null unless the current screen is a LoadingScreen, so wait for State() to reach
// LoadingScreenState before using its result.
class LoadingScreenTest : public GameplayScreenTest {
protected:
    S State() const { return stage.navigation->CurrentState; }
    LoadingScreen* Loading() const { return dynamic_cast<LoadingScreen*>(stage.navigation->GetCurScreen()); }
};

// Both ways out of the loading screen are tested in one run, because the second trip starts from
// the gameplay screen that the first one ends on.
TEST_F(LoadingScreenTest, FillsForHalfASecondThenOpensTheNextScreenAndPutsNextLevelBack) {
    WriteScreen("LevelsPacksScreen", R"(["LevelsPacksScreenState"])", true);
    ASSERT_TRUE(BuildGame());
    stage.navigation->Goto(S::LevelsPacksScreenState, "test");
    ASSERT_TRUE(StepUntil([this] { return State() == S::LevelsPacksScreenState; }));

    // From the packs screen: always the gameplay screen.
    Prepare({});
    // Coming from the packs, false must make no difference. Only a trip that starts on a gameplay
    // screen reads it as "go to the packs".
    LoadingScreen::NextLevel = false;
    // Set by hand so that the check below passes only if going to the loading screen clears it.
    Gameplay::PieceTouchDetector::LOCK = true;
    stage.navigation->Goto(S::LoadingScreenState, "test");
    ASSERT_TRUE(StepUntil([this] { return State() == S::LoadingScreenState; }));
    EXPECT_FALSE(Gameplay::PieceTouchDetector::LOCK) << "the loading screen frees the input";
    // Both timings below count from this moment, so it is read as soon as the state is reached.
    const float shown = Engine::Time::time();
    Wait(0.25f);
    // Out-quad is 1 - (1 - t)^2. After 0.25 of 0.5 seconds t is 0.5, which gives 1 - 0.25 = 0.75.
    // A linear bar would stand at 0.5, well outside the tolerance.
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
    // The flag comes back when the loading screen goes, not when the state changes, so one more
    // frame runs before it is read.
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
    // The game is already on the gameplay screen here. Without this wait the next condition could
    // hold at once, for the old level.
    ASSERT_TRUE(StepUntil([this] { return State() == S::LoadingScreenState; }));
    ASSERT_TRUE(StepUntil([this] { return State() == S::GameplayScreenState && Ready(); }, 4));
    EXPECT_EQ(Rules().diffName, "hex34");
    EXPECT_EQ(MainFlags::DebugPreset, "none") << "used once";
}

} // namespace

namespace {

class LoaderAnimation : public GameUiTest {
protected:
    // Steps whole frames until engine time has moved on far enough, so it can overshoot by up to a
    // frame. The timings below leave room for that.
    static void Wait(float seconds) {
        const float end = Engine::Time::time() + seconds;
        while (Engine::Time::time() < end)
            Frames(1);
    }
};

// Three pieces fly in turn, each for about a second, and then the round starts over. The waits are
// chosen to end just after a flight does: 1.05 seconds is just into the second flight, and 1.05 +
// 2.1 = 3.15 is just into the first flight of the second round.
TEST_F(LoaderAnimation, PiecesFlyToTheirTargetsOneAfterAnotherForAsLongAsItRuns) {
    auto* root = MakeCanvas();
    auto* animator =
        Engine::GameObject::Create("Animator", root)->AddComponent<UI::Screens::GameLoaderAnimator>();
    std::vector<Engine::UI::Image*> pieces;
    for (int i = 0; i < 3; ++i) {
        pieces.push_back(
            MakeImage(animator->gameObject(), "Piece" + std::to_string(i), {100.f * i, 0}, {50, 50}));
        // Each target has the x of its piece and differs only in y, so comparing y is enough to
        // tell whether a piece has arrived.
        auto* target =
            MakeImage(animator->gameObject(), "Target" + std::to_string(i), {100.f * i, 500}, {50, 50});
        // Piece and target are matched by index, so the two lists must grow together. Both are
        // full before the first frame runs.
        animator->Pieces.emplace_back(pieces.back());
        animator->Targets.emplace_back(target->gameObject());
    }
    Frames(1);
    EXPECT_TRUE(pieces[0]->gameObject()->activeSelf());
    EXPECT_FALSE(pieces[1]->gameObject()->activeSelf()) << "one piece at a time";
    // Positions are read afresh at each call, since the pieces move between the checks.
    const auto at = [&](int i) { return pieces[static_cast<size_t>(i)]->transform().position(); };
    const auto target = [&](int i) {
        return animator->Targets[static_cast<size_t>(i)]->transform().position();
    };
    Wait(1.05f);
    EXPECT_NEAR(at(0).y, target(0).y, 1) << "the first has arrived";
    EXPECT_NEAR(pieces[0]->color.a, 1, 1e-3);
    EXPECT_TRUE(pieces[1]->gameObject()->activeSelf()) << "and the next flies";
    EXPECT_EQ(animator->ActiveTween, 1);
    Wait(2.1f); // the second and third arrive; the first starts again from where it began
    EXPECT_EQ(animator->ActiveTween, 0);
    // Being well short of the target again shows that the piece went back to its start and did not
    // stay where it had landed.
    EXPECT_LT(at(0).y, target(0).y - 100);
    EXPECT_NEAR(at(2).y, target(2).y, 1);
}

} // namespace
