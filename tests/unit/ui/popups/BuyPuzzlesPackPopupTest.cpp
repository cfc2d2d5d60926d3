// The pack-purchase popup from its archive: what it shows for a coin pack and an advert pack, the
// actions its buttons raise, its appearing, and the preview it loads once it is opaque.
#include "support/PacksFixture.h"

#include "ui/popups/buypack/BuyPuzzlesPackPopup.h"

namespace {
using Kestrim::Pazzim::UI::Popups::BuyPuzzlesPackPopup;
using State = Kestrim::Pazzim::UI::Widgets::ImageSetter::ImageLoaderStates;

// The popup only reports what was tapped. The tests collect those reports in actions and check
// that buying itself is left to whoever opened it.
class BuyPackPopup : public PacksTest {
protected:
    std::vector<std::string> actions;

    // Creation takes frames, so this runs them until the callback has set the pointer and returns
    // null if that does not happen within the limit. Callers assert the result before use.
    BuyPuzzlesPackPopup* OpenFor(int packId) {
        BuyPuzzlesPackPopup* opened = nullptr;
        stage.popups->AddPopup(PopupTypes::BuyPuzzlesPackPopup, [&](Kestrim::Pazzim::UI::BasePopup* popup) {
            opened = dynamic_cast<BuyPuzzlesPackPopup*>(popup);
            popup->SetModel(Pack(packId))
                ->SetCustomActionCallback([this](const std::string& action) { actions.push_back(action); })
                ->Show();
        });
        RunUntil([&] { return opened != nullptr; }, 10);
        return opened;
    }
    void TapButton(const Engine::Ref<Engine::UI::Button>& button) {
        Engine::Vector2 corners[4];
        button->transform().GetWorldCorners(corners);
        // Halfway between two opposite corners is the centre, wherever the pivot lies: corners (0,
        // 0) and (200, 80) give (100, 40).
        Tap(Engine::Vector2::Lerp(corners[0], corners[2], 0.5f));
    }
};

TEST_F(BuyPackPopup, ACoinPackShowsItsPriceAndItsButtonAsksToBuyWithCoins) {
    ASSERT_TRUE(StartGame(5));
    OpenScreen();
    BuyPuzzlesPackPopup* popup = OpenFor(4); // price 0: the default
    ASSERT_TRUE(popup);
    EXPECT_EQ(Label(popup->Title), "Unlock this category");
    // A price of 0 does not mean free: the default of 1000 is shown, with a space between the
    // thousands.
    EXPECT_EQ(Label(popup->Price), "1 000");
    EXPECT_FALSE(Active(popup->AdButton));
    EXPECT_TRUE(Active(popup->CoinButton));
    EXPECT_EQ(analytics.Last("pop_up")["pop_up_id"], "bonus_level");
    EXPECT_EQ(analytics.Last("pop_up")["show_reason"], "click");
    Frames(40); // appeared
    TapButton(popup->CoinButton);
    EXPECT_EQ(actions, std::vector<std::string>{"buyPuzzlesPackForCoins"});
    EXPECT_TRUE(Open(PopupTypes::BuyPuzzlesPackPopup)) << "the screen decides when it closes";
}

TEST_F(BuyPackPopup, AnAdvertPackOpensOnlyByAdvertsAndShowsItsProgress) {
    ASSERT_TRUE(StartGame(5));
    OpenScreen();
    BuyPuzzlesPackPopup* popup = OpenFor(6); // price 0: three adverts
    ASSERT_TRUE(popup);
    EXPECT_TRUE(Active(popup->AdButton));
    EXPECT_FALSE(Active(popup->CoinButton)) << "its price counts adverts, not coins";
    // For an advert pack a price of 0 falls back to three adverts, and none is watched yet, hence
    // 0 of 3.
    EXPECT_EQ(Label(popup->AdsPrice), "Watch 0/3");
    Frames(40);
    TapButton(popup->AdButton);
    EXPECT_EQ(actions, std::vector<std::string>{"buyPuzzlesPackForAds"});
}

TEST_F(BuyPackPopup, ItFadesAndGrowsInThenLoadsThePreviewAndRetriesAFailedOne) {
    // A small catalogue of its own, in which the Ghost pack is the one whose preview fails to
    // load; the retry at the end depends on that.
    ASSERT_TRUE(
        StartGame(5, false,
                  R"({"puzzle_packs": [{"id": 0, "name": "Main"}, {"id": 1, "name": "Ocean", "paid": true},
                                               {"id": 2, "name": "Ghost", "paid": true}]})"));
    OpenScreen();
    BuyPuzzlesPackPopup* popup = OpenFor(1);
    ASSERT_TRUE(popup);
    auto* group = popup->canvasGroup.get();
    // Read without running further frames, while the popup is still almost transparent and below
    // its full size.
    EXPECT_LT(group->alpha, 0.2f);
    EXPECT_LT(group->transform().localScale.x, 0.85f);
    EXPECT_TRUE(popup->previewImage->LastUrl().empty()) << "not before it is opaque";
    Frames(19);
    // Opaque 19 frames after the first look, and two frames later the preview must have been asked
    // for. A longer fade breaks both checks.
    EXPECT_EQ(group->alpha, 1);
    Frames(2);
    EXPECT_FALSE(popup->previewImage->LastUrl().empty());
    ASSERT_TRUE(RunUntil([&] { return popup->previewImage->IsImageSet(); }));
    Frames(15);
    // By now at least 36 frames have passed, so the growing is over and the scale must rest at
    // exactly full size.
    EXPECT_FLOAT_EQ(group->transform().localScale.x, 1);
    stage.popups->RemovePopup(PopupTypes::BuyPuzzlesPackPopup);

    BuyPuzzlesPackPopup* ghost = OpenFor(2);
    ASSERT_TRUE(ghost);
    ASSERT_TRUE(RunUntil([&] {
        // Sleeping alone could also mean that loading has not begun. Together with an address it
        // shows that the preview was requested and the attempt ended without an image.
        return !ghost->previewImage->LastUrl().empty() && ghost->previewImage->State == State::Sleeping;
    }));
    // Half a second later it must still be waiting, so a failed preview is not asked for again in
    // every frame.
    Frames(30);
    EXPECT_EQ(ghost->previewImage->State, State::Sleeping);
    ASSERT_TRUE(RunUntil([&] { return ghost->previewImage->State == State::Loading; }, 60))
        << "asked again a second later";
}

} // namespace
