// The win popup with its shipped template: the celebration's end state and that it closes itself
// 1.5 s after it shows, answering its requester's close callback once.
#include "ui/popups/results/WinPopup.h"
#include "engine/ui/ParticleBurst.h"
#include "support/UiRootFixture.h"

namespace {
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::WinPopup;

// Steps the win popup through its celebration and compares the start, the settled state and the
// closing with values taken before Show. The close callback is counted, so both a missing and a
// repeated close are noticed. Nothing is tapped: the popup has to close by itself.
class WinPopupTest : public UiRootTest {
protected:
    void SetUp() override {
        UiRootTest::SetUp();
        ASSERT_TRUE(BuildRoot());
    }
};

TEST_F(WinPopupTest, CelebratesAndClosesItselfAfterOneAndAHalfSeconds) {
    auto* popup = dynamic_cast<WinPopup*>(stage.popups->AddPopup(PopupTypes::WinPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsCached()) << "its requester's close callback must survive until it closes";
    int closes = 0;
    popup->SetCloseCallback([&] { ++closes; });
    // Shadow alpha and title position are read before Show, as these template values are where the
    // animation must end.
    const float shadowAlpha = popup->shadow->color.a;
    const Engine::Vector3 titleAt = popup->title->transform().position();
    popup->Show();
    Frames(1);
    EXPECT_LT(popup->shadow->color.a, shadowAlpha) << "the shadow fades in from nothing";
    EXPECT_LT(popup->check->fillAmount, 0.1f);
    EXPECT_LT(popup->checkBg->transform().localScale.x, 0.5f) << "the disc grows from nothing";
    EXPECT_GT(Engine::Vector2::Distance(popup->title->transform().position(), titleAt), 100.f);
    for (const auto* burst : {&popup->particles1, &popup->particles2, &popup->particles3})
        EXPECT_TRUE((*burst)->GetComponent<Engine::UI::ParticleBurst>()->isPlaying());

    Frames(80); // 1.35 s
    EXPECT_EQ(closes, 0);
    EXPECT_FLOAT_EQ(popup->check->fillAmount, 1.f);
    EXPECT_FLOAT_EQ(popup->checkBg->transform().localScale.x, 1.f);
    EXPECT_FLOAT_EQ(popup->bookmark->color.a, 1.f);
    EXPECT_NEAR(popup->bookmarkContainer->transform().localRotation, 0.f, 1e-3f);
    EXPECT_NEAR(popup->shadow->color.a, shadowAlpha, 1e-3f);
    EXPECT_NEAR(Engine::Vector2::Distance(popup->title->transform().position(), titleAt), 0.f, 0.01f);

    // 1 + 80 + 12 = 93 frames, about 1.55 s at 60 frames a second. The popup has closed by now, so
    // its pointer is not used any more.
    Frames(12); // past 1.5 s
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(stage.popups->IsPopupAdded(PopupTypes::WinPopup));
    // Another second, in which a repeated close would be counted.
    Frames(60);
    EXPECT_EQ(closes, 1);
}

} // namespace
