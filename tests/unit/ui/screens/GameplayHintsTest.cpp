// The gameplay screen's hints and tutorial hand: what pays a piece hint and what the badge says
// about it, the picture hint behind its advert, and the first level's hand.
#include "common/Constants.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "gameplay/solver/FieldSolver.h"
#include "player/models/ItemModels.h"
#include "support/GameplayScreenFixture.h"

#include <gtest/gtest.h>

using namespace Kestrim::Pazzim;
using Engine::PlayerPrefs;

namespace {

class GameplayHints : public GameplayScreenTest {
protected:
    // This tally belongs to the level, stored under its uid plus "_hints", and goes up as hints
    // are used. User().HintPuzzlesCount() is the player's stock and goes down, so the two must not
    // be mixed up.
    int Hints() const { return PlayerPrefs::GetInt(Screen()->CurrentLevel->uid + "_hints"); }
    int Placed() const { return Rules().GetPiecesOnRightPlacesCount(); }
    // The three looks are tested in order. An active coin badge wins, the video sprite matters
    // only without it, and a plain count is what remains. The result joins look and number, as in
    // "coins 100", so one comparison covers both.
    std::string Badge() const {
        const auto& ui = Ui();
        if (ui.BadgeCoins->activeSelf()) return "coins " + ui.HintPuzzlesCoinsPrice->text();
        if (ui.HintPuzzlesBadge->sprite == ui.BadgeVideo) return "video";
        return "count " + ui.HintPuzzlesCount->text();
    }
    // Counts by name over everything recorded so far, so a test that presses several times has to
    // expect the running total.
    size_t Count(const std::string& event) const {
        size_t n = 0;
        for (const auto& e : analytics.events())
            n += e.name == event;
        return n;
    }
    // The hint button pressed and its trade landed.
    void PressHint() {
        Screen()->OnHintPuzzlesClick();
        // The wait needs both the pieces at rest and the processing flag down, otherwise the next
        // press or count could fall into a trade still under way. Its result is dropped, so a hint
        // that never lands shows up in the caller's own checks of Placed().
        StepUntil([this] { return Settled() && !Screen()->OnGameProcessingFlag; }, 2);
    }
};

TEST_F(GameplayHints, APieceHintIsPaidByAStoredHintThenByCoinsThenByAnAdvert) {
    ASSERT_TRUE(BuildGame());
    LoadRewarded();
    User().SetHintPuzzlesCount(1);
    // 150 coins pay for exactly one hint at 100. The 50 left over cannot buy another, which forces
    // the third hint onto the advert.
    User().SetCoins(150);
    Play({.layout = "square45"});
    EXPECT_EQ(Badge(), "count 1");
    EXPECT_FALSE(GameplayScreen::IsFirstHintUse) << "HintFirstForCoins is 1 by default";

    // Placed pieces are compared with the count just before the press and only have to grow,
    // because a trade may bring more than one piece home.
    int placed = Placed();
    PressHint();
    EXPECT_GT(Placed(), placed) << "a stored hint";
    EXPECT_EQ(User().HintPuzzlesCount(), 0);
    // The coins would have covered the price too, so an unchanged 150 shows that the stored hint
    // goes first.
    EXPECT_EQ(User().Coins(), 150);
    EXPECT_EQ(Hints(), 1);
    EXPECT_EQ(Count("use_hint"), 1u);
    EXPECT_EQ(analytics.Last("use_hint")["hint_id"], "place_piece");
    // With the stock at 0 and 150 coins left, the badge turns from a count to the price.
    EXPECT_EQ(Badge(), "coins 100");

    placed = Placed();
    PressHint();
    EXPECT_GT(Placed(), placed) << "coins";
    EXPECT_EQ(User().Coins(), 50);
    EXPECT_EQ(Hints(), 2);
    EXPECT_EQ(analytics.Last("soft_currency")["category"], "use_hint");
    EXPECT_EQ(analytics.Last("soft_currency")["type"], "-100");
    EXPECT_EQ(Badge(), "video") << "fifty coins do not pay for a hint";

    placed = Placed();
    // PressHint() is not used here, since this hint cannot land until the test itself ends the
    // advert with EndAdvert().
    Screen()->OnHintPuzzlesClick();
    ASSERT_EQ(sdk->shows.size(), 1u) << "an advert";
    EXPECT_FALSE(stage.ui->mainCanvas->enabled()) << "the screen is off while the advert shows";
    EndAdvert(true);
    EXPECT_TRUE(stage.ui->mainCanvas->enabled());
    EXPECT_EQ(Placed(), placed) << "the hint comes a second after the reward";
    // The limit of 2 leaves room for the one-second delay after the reward.
    StepUntil([&] { return Placed() > placed; }, 2);
    EXPECT_GT(Placed(), placed);
    EXPECT_EQ(User().Coins(), 50);
    EXPECT_EQ(Hints(), 2) << "a hint paid by an advert is not counted";
    // The analytics event is sent for all three ways of paying, while the level's tally stops at
    // the two hints paid by stock and coins.
    EXPECT_EQ(Count("use_hint"), 3u);
    EXPECT_TRUE(Ui().BtnHintPuzzles->interactable());
}

struct FirstHint {
    const char* name;
    // With hintFirstForCoins at 1 the first hint may be bought with coins; with 0 it goes to an
    // advert even when the coins would do.
    int hintFirstForCoins, coins;
    const char* paid;  // "coins" or "advert"
    const char* badge; // before the hint
};
void PrintTo(const FirstHint& c, std::ostream* os) {
    *os << c.name;
}

class FirstPieceHint : public GameplayHints, public testing::WithParamInterface<FirstHint> {};

TEST_P(FirstPieceHint, IsPaidAsTheSettingAndTheCoinsSay) {
    const FirstHint& c = GetParam();
    // The setting is written before BuildGame(), so it is already in place when the screen is made
    // and the level starts.
    PlayerPrefs::SetInt(Constants::HintFirstForCoins, c.hintFirstForCoins);
    ASSERT_TRUE(BuildGame());
    LoadRewarded();
    // A stored hint would be spent before coins or an advert, so the stock is emptied to leave
    // only those two.
    User().SetHintPuzzlesCount(0);
    User().SetCoins(c.coins);
    Play({});
    EXPECT_EQ(Badge(), c.badge);
    // No frames are stepped after the click: the coins are taken, or the advert is asked for,
    // within the click itself.
    Screen()->OnHintPuzzlesClick();
    const bool advert = std::string(c.paid) == "advert";
    EXPECT_EQ(sdk->shows.size(), advert ? 1u : 0u);
    // Paying with coins takes 100 to 0, while an advert leaves the balance as it was, 99 staying
    // 99.
    EXPECT_EQ(User().Coins(), advert ? c.coins : c.coins - 100);
}

// The prices sit on the edge: 100 coins are just enough and 99 are one short. The middle case has
// the coins but not the setting, so each condition is seen to fail alone.
INSTANTIATE_TEST_SUITE_P(Cases, FirstPieceHint,
                         testing::Values(FirstHint{"first_for_coins", 1, 100, "coins", "coins 100"},
                                         FirstHint{"first_by_advert", 0, 100, "advert", "video"},
                                         FirstHint{"short_of_coins", 1, 99, "advert", "video"}),
                         [](const testing::TestParamInfo<FirstHint>& info) { return info.param.name; });

TEST_F(GameplayHints, InADebugBuildTheDebugToggleMakesPieceHintsFree) {
    // The flag is raised before the game is built, and the debug area is then expected to be on
    // show.
    Constants::DEBUG_BUILD = true;
    ASSERT_TRUE(BuildGame());
    User().SetHintPuzzlesCount(2);
    // Both ways of paying are well filled, so finding 2 hints and 500 coins afterwards proves that
    // neither was touched.
    User().SetCoins(500);
    Play({});
    EXPECT_TRUE(Ui().DebugArea->activeSelf());
    Ui().BtnDebug->SetIsOn(true);
    const int placed = Placed();
    PressHint();
    EXPECT_GT(Placed(), placed);
    EXPECT_EQ(User().HintPuzzlesCount(), 2);
    EXPECT_EQ(User().Coins(), 500);
    // A free hint leaves no use_hint event either, so debug play does not add to that count.
    EXPECT_EQ(Count("use_hint"), 0u);
    EXPECT_TRUE(sdk->shows.empty());
}

TEST_F(GameplayHints, AHintAdvertClosedEarlySpendsNothing) {
    ASSERT_TRUE(BuildGame());
    LoadRewarded();
    // With no stock and no coins the advert is the only way left to pay.
    User().SetHintPuzzlesCount(0);
    User().SetCoins(0);
    Play({});
    const int placed = Placed();
    Screen()->OnHintPuzzlesClick();
    EXPECT_FALSE(Ui().BtnHintPuzzles->interactable());
    EndAdvert(false);
    // A rewarded hint comes one second after its advert, so waiting 1.5 seconds would also catch a
    // hint that arrives late by mistake.
    Wait(1.5f);
    EXPECT_EQ(Placed(), placed);
    EXPECT_TRUE(Ui().BtnHintPuzzles->interactable());
    EXPECT_TRUE(stage.ui->mainCanvas->enabled());
    EXPECT_TRUE(GameplayScreen::IsFirstHintUse == false);
}

TEST_F(GameplayHints, ThePictureHintIsUnlockedByOneAdvertAndThenToggles) {
    // The setting is 0 by default, which keeps the button hidden, so it has to be switched on
    // before the game is built.
    PlayerPrefs::SetInt(Constants::HintPictureEnabled, 1);
    ASSERT_TRUE(BuildGame());
    LoadRewarded();
    Play({});
    auto& ui = Ui();
    ASSERT_TRUE(ui.BtnHintPicture->gameObject()->activeSelf());
    EXPECT_TRUE(ui.HintPictureBadge->gameObject()->activeSelf()) << "locked";
    ui.BtnHintPicture->onClick.Invoke();
    ASSERT_EQ(sdk->shows.size(), 1u);
    EXPECT_FALSE(ui.PicturePreview->gameObject()->activeSelf());
    EndAdvert(true);
    // The unlock is already set when the advert ends, but the preview opens a little later, hence
    // the wait that follows.
    EXPECT_TRUE(Screen()->IsHintPictureUnlocked);
    ASSERT_TRUE(StepUntil([&] { return ui.PicturePreview->gameObject()->activeSelf(); }, 1.5f));
    EXPECT_FALSE(ui.HintPictureBadge->gameObject()->activeSelf());
    EXPECT_TRUE(ui.BtnHintPictureShadowActive->activeSelf());
    EXPECT_EQ(ui.BtnHintPictureIcon->sprite, ui.BtnHintPictureIconActive);

    ui.PicturePreview->onClick.Invoke(); // a tap on the preview closes it
    EXPECT_FALSE(ui.PicturePreview->gameObject()->activeSelf());
    EXPECT_TRUE(ui.BtnHintPictureShadow->activeSelf());
    EXPECT_EQ(ui.BtnHintPictureIcon->sprite, ui.BtnHintPictureIconNormal);
    // The level is unlocked by now, so this click only toggles the preview, and the count of shown
    // adverts stays at 1.
    ui.BtnHintPicture->onClick.Invoke();
    EXPECT_TRUE(ui.PicturePreview->gameObject()->activeSelf());
    EXPECT_EQ(sdk->shows.size(), 1u) << "no second advert";

    // The preview was opened again just above. Were it still closed, the check after the popup
    // would pass without proving anything.
    popups->AddPopup(UI::PopupTypes::BadConnectionPopup)->Show();
    EXPECT_FALSE(ui.PicturePreview->gameObject()->activeSelf()) << "a popup closes the preview";
}

TEST_F(GameplayHints, ThePictureHintButtonShowsOnlyWhenTheSettingAllowsIt) {
    ASSERT_TRUE(BuildGame());
    Play({});
    EXPECT_FALSE(Ui().BtnHintPicture->gameObject()->activeSelf()) << "HintPictureEnabled is 0 by default";
}

// ---- The first level's hand ----

TEST_F(GameplayHints, TheTutorialHandShowsAMoveUntilAPieceIsPickedAndComesBackAfterAPlacedPiece) {
    ASSERT_TRUE(BuildGame());
    Play({.layout = "square22", .firstLevel = true});
    EXPECT_TRUE(GameplayScreen::IsTutor);
    auto& rules = Rules();
    const auto& hand = Ui().Pointer;
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_TRUE(rules.pointerRunning());
    Wait(5);
    EXPECT_TRUE(hand->gameObject()->activeSelf()) << "it loops";

    // Piece 3 (the one the hand shows) is picked and traded home with piece 2.
    auto pieces = rules.LivePieces();
    // Both places are read before the press, because the pieces move afterwards. They are turned
    // into screen coordinates, the space the pushed pointer events use.
    const Engine::Vector2 from = Gameplay::Solver::WorldToScreen(pieces[3]->transform().position());
    const Engine::Vector2 to = Gameplay::Solver::WorldToScreen(pieces[2]->transform().position());
    // Down, Move and Up all carry pointer id 1, so they make up a single drag.
    Engine::Input::PushPointer({1, from, Engine::PointerPhase::Down});
    Frames(2);
    EXPECT_FALSE(hand->gameObject()->activeSelf()) << "picking a piece hides the hand";
    for (int i = 1; i <= 8; ++i) {
        // Dividing by 8.f keeps the fraction: the first step lies at 0.125 of the way and the last
        // at 1, exactly on the target. A whole-number division would stay at 0 until the last
        // step.
        Engine::Input::PushPointer({1, Engine::Vector2::Lerp(from, to, i / 8.f), Engine::PointerPhase::Move});
        Frames(1);
    }
    Engine::Input::PushPointer({1, to, Engine::PointerPhase::Up});
    // One trade brings both pieces home, two of the four, hence 50 percent. Waiting for Settled()
    // as well lets the trade finish before the hand is looked at.
    ASSERT_TRUE(StepUntil([&] { return rules.GetProgressPercentage() == 50 && Settled(); }, 2));
    EXPECT_TRUE(hand->gameObject()->activeSelf()) << "now on piece 1";
    EXPECT_FALSE(rules.isPiecePicked);
    EXPECT_EQ(analytics.Last("tutorial")["step_name"], "01_first_piece_placed");

    // The picture hint ends the hand for good: picking no longer stops it.
    Screen()->IsHintPictureUnlocked = true;
    Screen()->OnHintPictureClick();
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    for (auto* p : rules.LivePieces())
        EXPECT_FALSE(p->TouchDetector->signal) << "no tutorial handler is left";
}

TEST_F(GameplayHints, LaterLevelsHaveNoHand) {
    ASSERT_TRUE(BuildGame());
    // The layout is the same as in the tutorial test, so the missing firstLevel is what makes the
    // difference here.
    Play({.layout = "square22"});
    EXPECT_FALSE(GameplayScreen::IsTutor);
    EXPECT_FALSE(Ui().Pointer->gameObject()->activeSelf());
}

} // namespace
