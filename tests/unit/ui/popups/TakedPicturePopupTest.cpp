// The picture popup on the real UI root with its shipped template: the payout of a taken or tripled
// reward (credited once, only when the coins have landed, also when the popup goes mid-flight), the
// buttons per progress, and the data keys the win flow drives it with.
#include "ui/popups/results/TakedPicturePopup.h"
#include "common/Constants.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/models/UserModel.h"
#include "support/AnalyticsRecorder.h"
#include "support/TempFolder.h"
#include "support/UiRootFixture.h"
#include "ui/harness/HarnessContent.h"

namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::Core::Managers::PuzzlesManager;
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::TakedPicturePopup;

// Shows the picture popup on a built UI root, then steps frames by hand and checks the coins, the
// kept reward and the answers given. Open stores the reward in PlayerPrefs, hands the popup its
// model, data and callbacks, and shows it; a test then drives it with SetData keys or taps. The
// callbacks append to the one list, answers, so a test sees both which answers came and in what
// order. That list is not cleared between openings within a test.
class PicturePopup : public UiRootTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::AnalyticsRecorder analytics;
    Kestrim::Pazzim::Core::Models::UserModel user;
    std::vector<std::string> answers;

    // GoogleTest skips the test body after a fatal failure here, so the tests use stage.ui and
    // stage.popups without checking that the root was built.
    void SetUp() override {
        UiRootTest::SetUp();
        PlayerPrefs::Reload();
        analytics.Install();
        ASSERT_TRUE(BuildRoot());
        stage.ui->CloseSplash();
        Kestrim::Pazzim::UI::Harness::EnsureCatalog();
    }
    // The global primary service is dropped while the recorder still exists; the fixture's members
    // are destroyed only after TearDown has returned.
    void TearDown() override {
        Tamrook::Analytics::Services::SetPrimary(nullptr);
        UiRootTest::TearDown();
    }
    // As the win flow asks for it, with a reward of `reward` kept for it.
    TakedPicturePopup* Open(int reward = 40, PopupTypes type = PopupTypes::TakedPicturePopup) {
        // The payout depends on this stored value and not just on the number passed with the data
        // keys, so it must be in place before a flight is asked for.
        PlayerPrefs::SetInt(Constants::LastReward, reward);
        PlayerPrefs::SetString(Constants::LastUid, "pp0p1");
        PlayerPrefs::Save();
        // The cast gives null for a missing popup as well as for one of another class, and the
        // caller's ASSERT_NE then stops the test.
        auto* popup = dynamic_cast<TakedPicturePopup*>(stage.popups->AddPopup(type));
        if (!popup) return nullptr;
        popup->SetModel(PuzzlesManager::instance()->PuzzlesPacks().front()->puzzles[1]);
        popup->SetData("win_regular", reward);
        popup->SetAcceptCallback([this] { answers.push_back("accept"); });
        popup->SetCancelCallback([this] { answers.push_back("cancel"); });
        // The action name goes into the list as it comes, so "home", "animate_take" and
        // "animate_double" can be told apart from the two fixed answers.
        popup->SetCustomActionCallback([this](const std::string& action) { answers.push_back(action); });
        popup->Show();
        Frames(1);
        return popup;
    }
    static bool Shown(const Engine::Component* part) { return part->gameObject()->activeSelf(); }
};

// The coins must still be in the air 30 frames after the request and down after 70, so the balance
// reads 100 at the first check and 100 + 40 = 140 at the second.
TEST_F(PicturePopup, TakeFliesTheCoinsAndCreditsThemOnceTheyHaveLanded) {
    user.SetCoins(100);
    TakedPicturePopup* popup = Open(40);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->reward->text(), "40");
    popup->SetData("hide_buttons", true);
    popup->SetData("animate_take", 40);
    EXPECT_FALSE(popup->doubleRewardBtn->interactable());
    for (const auto* part : {popup->doubleRewardBtn.get(), popup->nextBtn.get(), popup->moreBtn.get()})
        EXPECT_FALSE(Shown(part));
    Frames(30);
    EXPECT_EQ(user.Coins(), 100) << "nothing before the coins are there";
    // The kept reward goes to 0 together with the credit, not when the flight starts.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LastReward), 40);
    EXPECT_TRUE(answers.empty());
    Frames(40);
    EXPECT_EQ(user.Coins(), 140);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LastReward), 0);
    EXPECT_EQ(answers, std::vector<std::string>{"animate_take"});

    popup->SetData("animate_take", 40); // asked again in the same showing
    // More frames than the first flight needed. The kept reward is already 0, so it is the single
    // answer below that shows no second flight reported back.
    Frames(80);
    EXPECT_EQ(user.Coins(), 140) << "one payout per showing";
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PicturePopup, AGivenRewardIsNeverPaidTwice) {
    // Paid already (the bonus offer's accept credits the kept reward itself): the flight pays nothing.
    user.SetCoins(100);
    TakedPicturePopup* popup = Open(40);
    ASSERT_NE(popup, nullptr);
    // Cleared after Open, because Open itself writes 40. The key below still says 40, which shows
    // that the credit follows the kept reward and not the number in the request.
    PlayerPrefs::SetInt(Constants::LastReward, 0);
    popup->SetData("animate_take", 40);
    Frames(80);
    EXPECT_EQ(user.Coins(), 100);
    EXPECT_EQ(answers, std::vector<std::string>{"animate_take"}) << "the flow still goes on";
}

// The key carries the single reward and the popup multiplies it: 50 becomes 150 on the label, and
// 10 + 150 = 160 in the balance.
TEST_F(PicturePopup, TripleShowsAndCreditsThreeTimesTheRewardAndUnblocksTheWayOn) {
    user.SetCoins(10);
    TakedPicturePopup* popup = Open(50);
    ASSERT_NE(popup, nullptr);
    // Blocked first, so that the interactable next and more buttons at the end prove that the
    // finished flight released them. The triple button has to stay off.
    popup->SetData("block_buttons", true);
    popup->SetData("animate_double", 50);
    EXPECT_EQ(popup->reward->text(), "150");
    Frames(70);
    EXPECT_EQ(user.Coins(), 160);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LastReward), 0);
    EXPECT_EQ(answers, std::vector<std::string>{"animate_double"});
    EXPECT_FALSE(popup->doubleRewardBtn->interactable());
    EXPECT_TRUE(popup->nextBtn->interactable());
    EXPECT_TRUE(popup->moreBtn->interactable());
    const auto report = analytics.Last("soft_currency");
    EXPECT_EQ(report["category"], "puzzle_complete_ad_watch");
    EXPECT_EQ(report["item_id"], "pp0p1");
    // The report is expected to hold the single reward, as text, and not the 150 that was
    // credited.
    EXPECT_EQ(report["value"], "50");
}

TEST_F(PicturePopup, CoinsInTheAirArePaidEvenWhenThePopupIsTakenDown) {
    user.SetCoins(0);
    TakedPicturePopup* popup = Open(40);
    ASSERT_NE(popup, nullptr);
    popup->SetData("animate_take", 40);
    // Well before the landing: the take test still finds nothing credited after 30 frames.
    Frames(10);
    stage.popups->RemovePopup(PopupTypes::TakedPicturePopup);
    Frames(80);
    // Only the balance, the prefs and the answers are looked at from here on; the popup pointer
    // must not be used after the removal.
    EXPECT_EQ(user.Coins(), 40);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LastReward), 0);
    EXPECT_TRUE(answers.empty()) << "the popup is gone: nobody to answer";
}

TEST_F(PicturePopup, TheButtonsFollowTheProgressAndThereIsAlwaysAWayOnWithoutAnAdvert) {
    // The size of the first pack marks the end of the main line, so the last two cases follow the
    // catalog instead of a fixed number.
    const int mainPuzzles =
        static_cast<int>(PuzzlesManager::instance()->PuzzlesPacks().front()->puzzles.size());
    struct Case {
        int reached, newFlow;
        bool next, more;
    };
    // Each row has next, more or both set to true, which is the way on without an advert. With
    // newFlow 0 the home button comes in between 4 and 5; with 1 it stays hidden until the whole
    // main line is reached, where it replaces next.
    const Case cases[] = {
        {0, 1, true, false},               // the default flow never shows home
        {4, 0, true, false},               // home from level 5 on
        {5, 0, true, true},                //
        {mainPuzzles - 1, 1, true, false}, //
        {mainPuzzles, 1, false, true},     // past the main line: home instead of next
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached);
        // Progress and flow are set before Open because the buttons are checked just one frame
        // after the popup shows.
        PuzzlesManager::SetCurrentMaxMainLevel(c.reached);
        PlayerPrefs::SetInt(Constants::LevelCompleteNewFlow, c.newFlow);
        TakedPicturePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Shown(popup->nextBtn.get()), c.next);
        EXPECT_EQ(Shown(popup->moreBtn.get()), c.more);
        EXPECT_TRUE(Shown(popup->doubleRewardBtn.get()));
        EXPECT_EQ(popup->doubleRewardBtnText->text(), "Claim X3");
        stage.popups->RemovePopup(PopupTypes::TakedPicturePopup);
        Frames(1);
    }
}

TEST_F(PicturePopup, TheButtonsAnswerAsTheWinFlowExpectsAndCanBeBlocked) {
    // Past the threshold of 5 with the flow switched off, next and home are both on show, so all
    // three buttons can be tapped.
    PuzzlesManager::SetCurrentMaxMainLevel(6);
    PlayerPrefs::SetInt(Constants::LevelCompleteNewFlow, 0);
    TakedPicturePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Frames(30); // the open motion
    // The position is read at each tap, so a tap lands where the button is at that moment.
    auto tap = [&](Engine::Component* button) { Tap(Engine::Vector2(button->transform().position())); };
    popup->SetData("block_buttons", true);
    for (Engine::Component* b : {static_cast<Engine::Component*>(popup->doubleRewardBtn.get()),
                                 static_cast<Engine::Component*>(popup->nextBtn.get()),
                                 static_cast<Engine::Component*>(popup->moreBtn.get())})
        tap(b);
    EXPECT_TRUE(answers.empty()) << "blocked buttons do nothing";
    popup->SetData("block_buttons", false); // e.g. the advert was closed early: choose again
    tap(popup->doubleRewardBtn.get());
    tap(popup->nextBtn.get());
    tap(popup->moreBtn.get());
    EXPECT_EQ(answers, (std::vector<std::string>{"accept", "cancel", "home"}));
    EXPECT_TRUE(stage.popups->IsPopupAdded(PopupTypes::TakedPicturePopup)) << "the requester removes it";
}

// Both popup types are served by the same class, so one loop covers the phone and the tablet
// template.
TEST_F(PicturePopup, AnimatedItFadesInAndTheBottomSlidesUpIntoPlace) {
    for (PopupTypes type : {PopupTypes::TakedPicturePopup, PopupTypes::TakedPictureTabletPopup}) {
        SCOPED_TRACE(Kestrim::Pazzim::UI::ToString(type));
        auto* popup = dynamic_cast<TakedPicturePopup*>(stage.popups->AddPopup(type));
        ASSERT_NE(popup, nullptr);
        // Open is not used here, since it would show the popup before this key is set. The group
        // must turn transparent at once, before Show.
        popup->SetData("animate", true);
        EXPECT_EQ(popup->canvasGroup->alpha, 0.f);
        Engine::RectTransform& bottom = popup->canvasBotGroup->transform();
        // The resting place is read before Show; the slide has to start below it and end on it.
        const Engine::Vector3 home = bottom.localPosition();
        popup->Show();
        Frames(2);
        // Two frames in, the bottom part is still more than its own height below its place.
        EXPECT_LT(bottom.localPosition().y, home.y - bottom.rect().height);
        Frames(35);
        EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1.f);
        EXPECT_FLOAT_EQ(popup->canvasBotGroup->alpha, 1.f);
        EXPECT_NEAR(bottom.localPosition().y, home.y, 0.01f);
        stage.popups->RemovePopup(type);
        Frames(1);
    }
}

} // namespace
