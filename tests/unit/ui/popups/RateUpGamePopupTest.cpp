// The rate-us popup with its shipped template: its opening motion, the stars grown up to the pick
// (by the slider or a tap), one custom action per new pick, and the rate button.
#include "ui/popups/settings/RateUpGamePopup.h"
#include "ShippedPopupFixture.h"

namespace {
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::RateUpGamePopup;

// Opens the rate popup on the real UI root and checks what the player sees of it. SetUp builds the
// root and opens the popup with a callback that collects its custom actions, so a test begins two
// frames into the opening motion. Picks then come through the slider or a tap on a star, and the
// tests compare the star scales, the collected actions and the state of the popup stack.
class RateUs : public ShippedPopupTest {
protected:
    RateUpGamePopup* rate = nullptr;
    std::vector<std::string> actions;

    void SetUp() override {
        ShippedPopupTest::SetUp();
        Build();
        // The callback goes in before Show(), so an action sent while the popup opens would be
        // collected too.
        rate = Open<RateUpGamePopup>(PopupTypes::RateUpGamePopup, [this](Kestrim::Pazzim::UI::BasePopup* p) {
            p->SetCustomActionCallback([this](const std::string& a) { actions.push_back(a); });
        });
        ASSERT_NE(rate, nullptr);
    }
    std::vector<float> Scales() const {
        std::vector<float> scales;
        for (const auto& star : rate->stars)
            scales.push_back(star->transform().localScale.x);
        return scales;
    }
};

TEST_F(RateUs, ItFadesAndGrowsInWithEveryStarEmptyAndTheRateButtonUnusable) {
    EXPECT_EQ(analytics.Last("pop_up")["pop_up_id"], "rate_us");
    EXPECT_EQ(analytics.Last("pop_up")["show_reason"], "rate_us");
    EXPECT_LT(rate->canvasGroup->alpha, 1);
    EXPECT_LT(rate->transform().localScale.x, 1);
    Frames(30);
    EXPECT_FLOAT_EQ(rate->canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(rate->transform().localScale.x, 1);
    EXPECT_EQ(Scales(), std::vector<float>(5, 0));
    EXPECT_FALSE(rate->rateButton->interactable());
    TapOn(rate->rateButton->gameObject());
    EXPECT_EQ(stage.popups->Peek(), rate) << "no rating yet: the rate button does nothing";
}

TEST_F(RateUs, TheStarsGrowOneAfterAnotherUpToThePickAndShrinkAtOnceAbove) {
    // The slider counts stars from one and the actions count from zero: 5 gives "star4", and 1.2
    // rounds up to two stars and gives "star1".
    rate->slider->SetValue(5);
    EXPECT_TRUE(rate->rateButton->interactable());
    Frames(3);
    const auto early = Scales();
    EXPECT_GT(early[0], 0);
    EXPECT_FLOAT_EQ(early[4], 0) << "the fifth star starts 0.4 s later";
    Frames(60);
    EXPECT_EQ(Scales(), std::vector<float>(5, 1));

    rate->slider->SetValue(4.6f); // still the fifth star
    EXPECT_EQ(actions, std::vector<std::string>{"star4"}) << "the same star twice is reported once";

    rate->slider->SetValue(1.2f); // two stars: three to five shrink at once, one and two stay
    // No frame runs after the change, so the stars above the pick must have shrunk within SetValue
    // itself.
    EXPECT_EQ(Scales(), (std::vector<float>{1, 1, 0, 0, 0}));
    EXPECT_EQ(actions.back(), "star1");
}

TEST_F(RateUs, ATapOnAStarPicksItAndRatingAcceptsAndCloses) {
    Frames(30);
    TapOn(rate->stars[2]->gameObject());
    EXPECT_EQ(actions, std::vector<std::string>{"star2"});
    int accepted = 0;
    rate->SetAcceptCallback([&] { ++accepted; });
    TapOn(rate->rateButton->gameObject());
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(stage.popups->IsPopupAdded(PopupTypes::RateUpGamePopup));
}

} // namespace
