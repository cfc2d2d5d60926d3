// The top bar after start-up: its four buttons, its layer over popups and the achievements badge.
#include "common/Constants.h"
#include "engine/driver/Driver.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/achievements/AchievementsManager.h"
#include "support/StartupFixture.h"
#include "support/UiRootFixture.h"
#include "ui/popups/PopupsManager.h"

namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::UI::PopupsManager;
using T = Kestrim::Pazzim::UI::PopupTypes;

class TopPanelTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Engine::ComponentRegistry::Add<TestSupport::RecordingPopup>("RecordingPopup");
        PlayerPrefs::SetInt(Constants::ExitFromMainScreen, 1); // the packs screen shows every button
        PlayerPrefs::SetInt(Constants::CounterRate, 3);        // and no rating prompt comes between
        PlayerPrefs::Save();
    }
    // An archive popup of the type, as the popup Parts will ship it (not cached: requesters close it).
    void WritePopup(T type) {
        data->WriteArchiveTemplate(Kestrim::Pazzim::UI::ArchiveName(type), "popups",
                                   TestSupport::PopupTemplate(ToString(type), false));
    }
    Kestrim::Pazzim::UI::TopUIPanel* Panel() { return main()->topUiPanel.get(); }
    // A tap in the middle of the object, through the real input queue.
    void TapOn(Engine::GameObject* object) {
        const auto r = Engine::Driver::Describe(object)["canvasRect"];
        Tap({r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2});
        Frames(4); // the archive arrives over frames
    }
    static bool Open(T type) { return PopupsManager::instance()->IsPopupAdded(type); }
};

TEST_F(TopPanelTest, TheSettingsButtonOpensTheSettingsAndASecondTapClosesThem) {
    WritePopup(T::SettingsPopup);
    ASSERT_TRUE(StartGame());
    Frames(2);
    TapOn(Panel()->settingsButton->gameObject());
    EXPECT_TRUE(Open(T::SettingsPopup));
    TapOn(Panel()->settingsButton->gameObject());
    EXPECT_FALSE(Open(T::SettingsPopup));
}

TEST_F(TopPanelTest, EachButtonClosesThePopupsOfTheOthers) {
    for (T type : {T::SettingsPopup, T::ShopPopup, T::AchievementsPopup})
        WritePopup(type);
    ASSERT_TRUE(StartGame());
    main()->OnSettingsButtonClick();
    Frames(4);
    main()->OnCoinsButtonClick();
    Frames(4);
    EXPECT_TRUE(Open(T::ShopPopup));
    EXPECT_FALSE(Open(T::SettingsPopup));
    main()->OnAchievementsClick();
    Frames(4);
    EXPECT_TRUE(Open(T::AchievementsPopup));
    EXPECT_FALSE(Open(T::ShopPopup));
    EXPECT_FALSE(Panel()->tutorialPointer->gameObject()->activeSelf());
    main()->OnCoinsButtonClick(); // the shop again: the achievements go
    Frames(4);
    EXPECT_FALSE(Open(T::AchievementsPopup));
}

TEST_F(TopPanelTest, TheTopBarLiesOverTheShopAndSuchButUnderOtherPopups) {
    struct Case {
        T type;
        const char* layer;
    };
    const std::vector<Case> cases = {{T::ShopPopup, "TopLayer"},
                                     {T::AchievementsPopup, "TopLayer"},
                                     {T::SettingsTabletPopup, "Default"},
                                     {T::ShopTabletPopup, "Default"},
                                     {T::WinPopup, "Default"}};
    for (const Case& c : cases)
        WritePopup(c.type);
    data->Write("Resources/Popups/WinPopup.json", TestSupport::PopupTemplate("WinPopup", false));
    ASSERT_TRUE(StartGame());
    for (const Case& c : cases) {
        if (Kestrim::Pazzim::UI::RequestedThrough(c.type) == Kestrim::Pazzim::UI::PopupSource::Resources)
            PopupsManager::instance()->AddPopup(c.type)->Show();
        else
            PopupsManager::instance()->AddPopup(c.type, [](auto* popup) { popup->Show(); });
        Frames(4);
        EXPECT_EQ(Panel()->canvas->sortingLayerName, c.layer) << ToString(c.type);
        PopupsManager::instance()->RemovePopup(c.type);
        Frames(1);
        EXPECT_EQ(Panel()->canvas->sortingLayerName, "Default") << "no popup open after " << ToString(c.type);
    }
}

TEST_F(TopPanelTest, TheBadgeCountsWhatCanBeClaimed) {
    ASSERT_TRUE(StartGame());
    Frames(10); // start-up's badge step
    EXPECT_FALSE(Panel()->achievementsNotification->activeSelf());
    auto* achievements = Kestrim::Pazzim::Core::Managers::AchievementsManager::instance();
    const auto& first = achievements->GetAchievements().front();
    achievements->AddAchievementProgress(first->achievementType, first->grades.front().required);
    EXPECT_TRUE(Panel()->achievementsNotification->activeSelf());
    EXPECT_EQ(Panel()->achievementsNotificationCount->text(), std::to_string(achievements->HasCompleted()));
    EXPECT_GE(achievements->HasCompleted(), 1);
}

TEST_F(TopPanelTest, AButtonWhosePopupIsNotBuiltYetLeavesTheGameAsItIs) {
    ASSERT_TRUE(StartGame());
    const auto state = State();
    main()->OnCoinsButtonClick();
    main()->OnTournamentsClick(); // no tournament runs: nothing to open
    Frames(5);
    EXPECT_EQ(State(), state);
    EXPECT_FALSE(PopupsManager::instance()->HasActivePopups());
    EXPECT_TRUE(Logged("\"shoppopup\" does not open"));
}

} // namespace
