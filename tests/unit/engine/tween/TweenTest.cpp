// Tweens: easing, delays, kill with and without completing, kill by target, keep-alive tweens.
#include "engine/tween/Tween.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {
class TweenTest : public EngineTest {
protected:
    GameObject* target = nullptr;
    float value = 0;
    void SetUp() override {
        EngineTest::SetUp();
        target = GameObject::Create("T");
        value = 0;
    }
    // The tween reads its start and writes each step through these two functions, so a test can
    // change value in between and see whether the tween notices.
    TweenHandle ValueTween(float end, float duration) {
        return Tweens::To(target, std::function<float()>([this] { return value; }),
                          std::function<void(float)>([this](float v) { value = v; }), end, duration);
    }
};
} // namespace

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    ValueTween(1, 1);
    // 30 frames are half of a one-second tween, so a frame counts as 1/60 s in these tests.
    // OutQuad gives 1 - (1 - 0.5)² = 0.75 there.
    Frames(30); // half way
    EXPECT_NEAR(value, Evaluate(Ease::OutQuad, 0.5f), 1e-3);
    EXPECT_NEAR(value, 0.75f, 1e-3);
}

TEST_F(TweenTest, EasingCurvesStartAtZeroAndEndAtOne) {
    // Walks the enum by number, so a curve placed before Linear or after InOutBounce would not be
    // covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-4) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-4) << e;
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0) << "back overshoots below the start";
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);
}

TEST_F(TweenTest, DelayCompletionAndStartValueCapturedAfterDelay) {
    int completed = 0;
    ValueTween(10, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // The delay lasts 15 frames, so after 10 the value is untouched.
    Frames(10);
    EXPECT_EQ(value, 0);
    value = 5; // changed during the delay: the tween starts from here
    Frames(20);
    // 30 frames minus the delay leave 15 of the tween's 30: 5 + (10 - 5) / 2 = 7.5. A start
    // captured before the delay would give 5. The tolerance covers one frame's step, about 0.17.
    EXPECT_NEAR(value, 7.5f, 0.2f);
    Frames(30);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    int completed = 0;
    auto a = ValueTween(1, 1).OnComplete([&] { ++completed; });
    Frames(10);
    a.Kill();
    const float stopped = value;
    Frames(10);
    EXPECT_EQ(value, stopped);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(a.IsActive());

    // Starts from wherever the first tween stopped; Kill(true) jumps to the end value and calls
    // the callback.
    auto b = ValueTween(4, 1).OnComplete([&] { ++completed; });
    Frames(5);
    b.Kill(true);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(completed, 1);
    b.Kill(true);
    EXPECT_EQ(completed, 1) << "a killed tween completes only once";
}

TEST_F(TweenTest, KillByTargetAndDestroyedTargetStopsSilently) {
    GameObject* other = GameObject::Create("Other");
    int completed = 0;
    Tweens::DOScale(target, 2.f, 1).OnComplete([&] { ++completed; });
    Tweens::DOAnchorPos(target, {100, 0}, 1).OnComplete([&] { ++completed; });
    Tweens::DOLocalRotate(other, 90, 0.5f).OnComplete([&] { ++completed; });
    Frames(2);
    // Kill returns how many tweens it ended: the scale and the move, but not the rotation of the
    // other object.
    EXPECT_EQ(Tweens::Kill(target, true), 2);
    EXPECT_EQ(target->transform().localScale.x, 2);
    EXPECT_EQ(target->transform().anchoredPosition.x, 100);
    EXPECT_EQ(completed, 2);
    Object::Destroy(other);
    // A full second outlasts the half-second rotation, so a late callback would have shown up.
    Frames(60);
    EXPECT_EQ(completed, 2) << "no callback for a destroyed target";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KeepAliveTweenRestartsAndPlaysBackwards) {
    int completed = 0;
    auto t = ValueTween(1, 0.5f).SetAutoKill(false).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // One frame more than the 30 needed, to leave room for rounding.
    Frames(31);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    t.PlayBackwards();
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 0.05f);
    Frames(20);
    EXPECT_EQ(value, 0);
    t.Restart();
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 0.05f);
    Frames(20);
    EXPECT_EQ(value, 1);
    // The two forward runs count; reaching the start backwards does not call the callback.
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    int chained = 0;
    ValueTween(1, 0.1f).OnComplete([&] {
        // Runs while the finished tween is still being handled, so both the killing and the new
        // tween change the set of tweens in the middle of an update.
        Tweens::KillAll();
        ValueTween(2, 0.1f).OnComplete([&] { ++chained; });
    });
    // The two tweens take about 6 frames each, one after the other.
    Frames(20);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(chained, 1);
}
