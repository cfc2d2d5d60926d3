// The gameplay screen under popups: the top panel's back arrow by the popup on top, the banner and
// the hand while a popup is open, the settings button, and the failed level's "next level".
#include "common/MainFlags.h"
#include "support/GameplayScreenFixture.h"
#include "ui/popups/levelfailed/LevelFailedPopup.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

#include <gtest/gtest.h>

using namespace Kestrim::Pazzim;
using TestSupport::PopupTemplate;
using UI::PopupTypes;

namespace {

class GameplayPopups : public GameplayScreenTest {
protected:
    void SetUp() override {
        GameplayScreenTest::SetUp();
        // Popups of other screens' making, as recording stand-ins.
        for (PopupTypes type : {PopupTypes::SettingsPopup, PopupTypes::AchievementsPopup})
            data->WriteArchiveTemplate(UI::ArchiveName(type), "popups",
                                       PopupTemplate(UI::ToString(type), false));
        // This popup is loaded from Resources rather than from an archive, so its template is
        // written to a plain file there.
        data->Write("Resources/Popups/TakedPicturePopup.json", PopupTemplate("TakedPicturePopup", false));
    }
    // Archive popups arrive later through the callback, so the method steps until that has run;
    // the others are returned by AddPopup() at once and shown here. The result is null when no
    // popup came, which callers check before using it.
    UI::BasePopup* Open(PopupTypes type) {
        UI::BasePopup* opened = nullptr;
        if (UI::RequestedThrough(type) == UI::PopupSource::Archive) {
            popups->AddPopup(type, [&](UI::BasePopup* p) { (opened = p)->Show(); });
            StepUntil([&] { return opened != nullptr; }, 1);
        } else if ((opened = popups->AddPopup(type))) {
            opened->Show();
        }
        return opened;
    }
    bool BackShown() const { return stage.topPanel->backButton->gameObject()->activeSelf(); }
};

struct TopBack {
    const char* name;
    PopupTypes type;
    bool backShown;     // the top panel's back arrow shows while it is on top
    const char* answer; // what the arrow does to it: "closed", "home", "nothing"
};
void PrintTo(const TopBack& c, std::ostream* os) {
    *os << c.name;
}

class TopBackArrow : public GameplayPopups, public testing::WithParamInterface<TopBack> {};

TEST_P(TopBackArrow, ShowsAndAnswersByThePopupOnTop) {
    const TopBack& c = GetParam();
    ASSERT_TRUE(BuildGame());
    Play({});
    EXPECT_FALSE(BackShown()) << "nothing to go back from";
    UI::BasePopup* popup = Open(c.type);
    ASSERT_TRUE(popup);
    EXPECT_EQ(BackShown(), c.backShown);
    std::string action;
    // The callback keeps the last action the popup was sent. If none is sent the text stays empty,
    // which is what "closed" and "nothing" expect.
    popup->SetCustomActionCallback([&](const std::string& a) { action = a; });
    // The flag is raised first so that its being lowered can be seen: only the "home" answer is
    // expected to turn it to false.
    UI::Screens::PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext = true;
    Screen()->OnBackClick();
    const std::string answer = c.answer;
    // "home" sends the popup an action but does not remove it, so only "closed" expects it to be
    // gone.
    EXPECT_EQ(popups->IsPopupAdded(c.type), answer != "closed");
    EXPECT_EQ(action, answer == "home" ? "home" : "");
    EXPECT_EQ(UI::Screens::PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext, answer != "home");
}

// The bad-connection popup is the odd one out: the arrow is hidden under it, and calling
// OnBackClick() all the same must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Types, TopBackArrow,
    testing::Values(TopBack{"settings", PopupTypes::SettingsPopup, true, "closed"},
                    TopBack{"achievements", PopupTypes::AchievementsPopup, true, "closed"},
                    TopBack{"picture", PopupTypes::TakedPicturePopup, true, "home"},
                    TopBack{"bad_connection", PopupTypes::BadConnectionPopup, false, "nothing"}),
    [](const testing::TestParamInfo<TopBack>& info) { return info.param.name; });

TEST_F(GameplayPopups, AnOpenPopupHidesTheHandAndTheSettingsButtonOpensTheSettings) {
    ASSERT_TRUE(BuildGame());
    Play({.layout = "square22", .firstLevel = true});
    // The hand is switched by its enabled flag here, not by its game object, so the tutorial can
    // go on beneath the popup and the hand is drawn again once the popup is removed.
    ASSERT_TRUE(Ui().Pointer->enabled());
    Ui().BtnSettings->onClick.Invoke();
    // The settings come from an archive, so the popup is not there straight after the click and
    // has to be waited for.
    ASSERT_TRUE(StepUntil([this] { return popups->IsPopupAdded(PopupTypes::SettingsPopup); }, 1));
    EXPECT_FALSE(Ui().Pointer->enabled()) << "the hand is not drawn over a popup";
    // The settings report a change of language: the label is written again a moment later.
    Ui().levelN->SetText("");
    popups->Peek()->CustomAction("language");
    Wait(0.2f);
    EXPECT_EQ(Ui().levelN->text(), "Level 1");
    popups->RemovePopup(PopupTypes::SettingsPopup);
    EXPECT_TRUE(Ui().Pointer->enabled());
}

TEST_F(GameplayPopups, NextLevelFromTheFailedLevelLeavesForTheNextPuzzleAtEasy) {
    ASSERT_TRUE(BuildGame());
    Play({.layout = "hex45", .lives = true});
    // A difficulty other than 0 is needed to see the failed level's "next level" put it back to 0.
    PuzzlesManager::SetCurrentDifficulty(2);
    // Three wrong trades use up the three hearts, and the popup follows after a short delay.
    for (int i = 0; i < 3; ++i)
        WrongTrade();
    ASSERT_TRUE(StepUntil([this] { return popups->IsPopupAdded(PopupTypes::LevelFailedPopup); }, 2));
    // Lowered beforehand, so that the action is what raises it. The loading screen reads this flag
    // to choose between the next level and the packs screen.
    UI::Screens::LoadingScreen::NextLevel = false;
    popups->Peek()->CustomActAndClose(UI::Popups::LevelFailedPopup::NextLevelAction);
    EXPECT_TRUE(UI::Screens::LoadingScreen::NextLevel);
    EXPECT_EQ(PuzzlesManager::CurrentDifficulty(), 0);
    EXPECT_TRUE(StepUntil(
        [this] { return stage.navigation->CurrentState == UI::MainScreensStates::LoadingScreenState; }, 1));
}

} // namespace
