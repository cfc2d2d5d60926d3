// The top bar after start-up: its four buttons, its layer over popups and the achievements badge.
#include "common/Constants.h"
#include "engine/core/Application.h"
#include "engine/driver/Driver.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/achievements/AchievementsManager.h"
#include "player/game/GameManager.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/ads/AdManager.h"
#include "support/FakeTournamentService.h"
#include "support/StartupFixture.h"
#include "support/UiRootFixture.h"
#include "ui/popups/PopupsManager.h"

namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::UI::PopupsManager;
using T = Kestrim::Pazzim::UI::PopupTypes;

// Fixture for the top bar on the full start-up of StartupTest. A test first writes or removes the
// data it needs, then calls StartGame, and after that acts through main(), Panel() or a tap and
// reads the result from the panel and PopupsManager. Popups load over frames, so a check right
// after a click would come too early; the tests run some frames in between.
class TopPanelTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // Makes the component known by name, so that a popup template, which is only text, can ask
        // for it.
        Engine::ComponentRegistry::Add<TestSupport::RecordingPopup>("RecordingPopup");
        PlayerPrefs::SetInt(Constants::ExitFromMainScreen, 1); // the packs screen shows every button
        PlayerPrefs::SetInt(Constants::CounterRate, 3);        // and no rating prompt comes between
        PlayerPrefs::Save();
    }
    // An archive popup of the type, as the popup Parts will ship it (not cached: requesters close it).
    void WritePopup(T type) {
        // Two names come from one type: ArchiveName gives the name of the archive, ToString the
        // name of the popup inside it.
        data->WriteArchiveTemplate(Kestrim::Pazzim::UI::ArchiveName(type), "popups",
                                   TestSupport::PopupTemplate(ToString(type), false));
    }
    // The pointer is borrowed from main(), so the tests ask for it after StartGame and don't keep
    // it beyond the test.
    Kestrim::Pazzim::UI::TopUIPanel* Panel() { return main()->topUiPanel.get(); }
    // A tap in the middle of the object, through the real input queue.
    void TapOn(Engine::GameObject* object) {
        // The rectangle is read as left, top or bottom edge, width and height, so the middle is
        // the edge plus half the size: {10, 20, 100, 40} is tapped at {60, 40}.
        const auto r = Engine::Driver::Describe(object)["canvasRect"];
        Tap({r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2});
        Frames(4); // the archive arrives over frames
    }
    // Asks the manager by type, so it tells which popup is there and not just that one is;
    // HasActivePopups answers the broader question.
    static bool Open(T type) { return PopupsManager::instance()->IsPopupAdded(type); }
};

TEST_F(TopPanelTest, TheSettingsButtonOpensTheSettingsAndASecondTapClosesThem) {
    WritePopup(T::SettingsPopup);
    ASSERT_TRUE(StartGame());
    Frames(60); // the splash ends and the packs screen settles
    TapOn(Panel()->settingsButton->gameObject());
    EXPECT_TRUE(Open(T::SettingsPopup));
    // The second tap goes through the input queue as well, so the button must still be reachable
    // while the settings are open. A popup that swallowed the tap would fail here.
    TapOn(Panel()->settingsButton->gameObject());
    EXPECT_FALSE(Open(T::SettingsPopup));
}

TEST_F(TopPanelTest, EachButtonClosesThePopupsOfTheOthers) {
    for (T type : {T::SettingsPopup, T::ShopPopup, T::AchievementsPopup})
        WritePopup(type);
    ASSERT_TRUE(StartGame());
    // The handlers are called directly, which leaves hit testing out: this test is about which
    // popup gives way to which.
    main()->OnSettingsButtonClick();
    Frames(4);
    main()->OnCoinsButtonClick();
    Frames(4);
    EXPECT_TRUE(Open(T::ShopPopup));
    // Checked together with the line above: the new popup must be there and the old one gone, so
    // neither stacking the two nor closing both would pass.
    EXPECT_FALSE(Open(T::SettingsPopup));
    main()->OnAchievementsClick();
    Frames(4);
    EXPECT_TRUE(Open(T::AchievementsPopup));
    EXPECT_FALSE(Open(T::ShopPopup));
    // Opening the achievements must leave the tutorial pointer hidden.
    EXPECT_FALSE(Panel()->tutorialPointer->gameObject()->activeSelf());
    main()->OnCoinsButtonClick(); // the shop again: the achievements go
    Frames(4);
    EXPECT_FALSE(Open(T::AchievementsPopup));
}

// Runs one popup type after another through the same started game and compares the sorting layer
// of four canvases with the table, then checks that the bar falls back to Default once the popup
// is removed.
TEST_F(TopPanelTest, TheTopBarAndItsCoinPlateLieOverTheShopAndSuchButUnderOtherPopups) {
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
    // The loop above writes WinPopup as an archive, but this type can also be requested through
    // Resources, so the same template is put there under its own path.
    data->Write("Resources/Popups/WinPopup.json", TestSupport::PopupTemplate("WinPopup", false));
    ASSERT_TRUE(StartGame());
    for (const Case& c : cases) {
        // The two sources hand over the popup differently. From Resources AddPopup returns it at
        // once and it can be shown in the same statement; from an archive it arrives later,
        // through the callback. Asking RequestedThrough keeps the table free of a column for this.
        if (Kestrim::Pazzim::UI::RequestedThrough(c.type) == Kestrim::Pazzim::UI::PopupSource::Resources)
            PopupsManager::instance()->AddPopup(c.type)->Show();
        else
            PopupsManager::instance()->AddPopup(c.type, [](auto* popup) { popup->Show(); });
        Frames(4);
        // The bar's own canvases (the coin plate the reward's coins fly to) go with it.
        for (const auto* canvas :
             {Panel()->canvas.get(), Panel()->canvasCoinsPlate.get(), Panel()->canvasAchievementsButton.get(),
              Panel()->canvasTournamentsButton.get()})
            EXPECT_EQ(canvas->sortingLayerName, c.layer)
                << ToString(c.type) << " " << canvas->gameObject()->name();
        // Removed before the next case, so that the next layer is due to its own popup and not to
        // one left open.
        PopupsManager::instance()->RemovePopup(c.type);
        Frames(1);
        // After a TopLayer popup this proves that the bar goes back; after a Default popup it
        // proves that removal doesn't raise it.
        EXPECT_EQ(Panel()->canvas->sortingLayerName, "Default") << "no popup open after " << ToString(c.type);
        EXPECT_EQ(Panel()->canvasCoinsPlate->sortingLayerName, "Default") << ToString(c.type);
    }
}

TEST_F(TopPanelTest, TheBadgeCountsWhatCanBeClaimed) {
    ASSERT_TRUE(StartGame());
    Frames(10); // start-up's badge step
    // The starting point matters: a badge that was already lit would make the later check pass
    // without any progress.
    EXPECT_FALSE(Panel()->achievementsNotification->activeSelf());
    auto* achievements = Kestrim::Pazzim::Core::Managers::AchievementsManager::instance();
    const auto& first = achievements->GetAchievements().front();
    // Adds exactly the amount the first grade requires, the smallest step that makes a grade
    // claimable from no progress.
    achievements->AddAchievementProgress(first->achievementType, first->grades.front().required);
    EXPECT_TRUE(Panel()->achievementsNotification->activeSelf());
    // Compared with the manager's own count and not with a fixed 1, since the same progress may
    // complete more than one achievement. The check below rules out that both sides are 0.
    EXPECT_EQ(Panel()->achievementsNotificationCount->text(), std::to_string(achievements->HasCompleted()));
    EXPECT_GE(achievements->HasCompleted(), 1);
}

TEST_F(TopPanelTest, AButtonWhosePopupCannotBeHadLeavesTheGameAsItIs) {
    // Takes the shop's archive away before start-up, so the click below finds nothing to load.
    data->Remove("bundles/shoppopup");
    ASSERT_TRUE(StartGame());
    // Taken before the clicks, so that the comparison below shows a change of state caused by
    // either of them.
    const auto state = State();
    main()->OnCoinsButtonClick();
    main()->OnTournamentsClick(); // no tournament runs: nothing to open
    Frames(5);
    EXPECT_EQ(State(), state);
    EXPECT_FALSE(PopupsManager::instance()->HasActivePopups());
    // The log line proves that the shop was really asked for and refused. Without it the test
    // would also pass if the click did nothing at all.
    EXPECT_TRUE(Logged("\"shoppopup\" does not open"));
}

TEST_F(TopPanelTest, TheCoinCounterPulsesWhiteAndShowsTheNewBalanceHalfwayThrough) {
    ASSERT_TRUE(StartGame());
    Frames(2);
    Engine::UI::Text* label = Panel()->coinsLabel.get();
    // Red is 1 in gold and in white alike, so only green (0.78) and blue (0.24) can show whether
    // the colour has come back; those two are checked at the end.
    const Engine::Color colour{1, 0.78f, 0.24f, 1}; // gold, so that the white of the pulse shows
    label->color = colour;
    Kestrim::Pazzim::Core::Managers::GameManager::instance()->User()->SetCoins(1500);
    Frames(8); // into the first quarter second
    // The text still holds the old balance while the scale is already above 1: the pulse starts at
    // once, the number changes only halfway through.
    EXPECT_EQ(label->text(), "0");
    EXPECT_GT(label->gameObject()->transform().localScale.x, 1.0f);
    // The second change arrives while the label is enlarged and tinted. A pulse that took its
    // start values from the label at this moment would end at the wrong size and colour.
    Kestrim::Pazzim::Core::Managers::GameManager::instance()->User()->SetCoins(2500); // again, mid-pulse
    Frames(60);
    // Thousands are set apart by a space, so 2500 reads "2 500". The 1500 in between has no check
    // of its own.
    EXPECT_EQ(label->text(), "2 500");
    EXPECT_FLOAT_EQ(label->gameObject()->transform().localScale.x, 1.0f);
    // The label's own colour comes back, even after a pulse was cut short.
    EXPECT_NEAR(label->color.g, colour.g, 1e-3);
    EXPECT_NEAR(label->color.b, colour.b, 1e-3);
}

TEST_F(TopPanelTest, TheBannersAndTheAdvertsAskTheUserInterfaceThroughStartUp) {
    WritePopup(T::ShopPopup);
    ASSERT_TRUE(StartGame());
    // Set by start-up and not by the test: the banners learn through this interface whether they
    // may show. The same reference is asked before and after the shop opens, so the answer must be
    // live.
    const auto& gate = Kestrim::Pazzim::Core::Managers::InGameNotificationsManager::instance()->gate;
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->AnyPopupOpen());
    main()->OnCoinsButtonClick();
    Frames(4);
    EXPECT_TRUE(gate->AnyPopupOpen());
    EXPECT_FALSE(gate->OnLoadingScreen());
    // The adverts have an interface of their own to the user interface. The test calls it and
    // reads the effect from PopupsManager, which shows that the two are connected.
    const auto& preloader = Tamrook::Ads::AdManager::instance()->GamePreloader;
    ASSERT_TRUE(preloader);
    preloader->ShowGamePreloader(false, 5, nullptr);
    EXPECT_TRUE(PopupsManager::instance()->IsGamePreloaderShowing());
    preloader->HideGamePreloader();
    EXPECT_FALSE(PopupsManager::instance()->IsGamePreloaderShowing());
}

TEST_F(TopPanelTest, TappingABannerClosesTheBannersAndOpensTheAchievements) {
    WritePopup(T::AchievementsPopup);
    ASSERT_TRUE(StartGame());
    Frames(10);
    auto* achievements = Kestrim::Pazzim::Core::Managers::AchievementsManager::instance();
    const auto& first = achievements->GetAchievements().front();
    achievements->AddAchievementProgress(first->achievementType, first->grades.front().required);
    auto* banners = Kestrim::Pazzim::Core::Managers::InGameNotificationsManager::instance();
    // Waits for the banner but gives up after 600 frames, so a banner that never comes ends in the
    // failed assertion below and not in an endless loop.
    for (int i = 0; i < 600 && !banners->Peek(); ++i)
        Frames(1);
    auto* banner = banners->Peek();
    ASSERT_NE(banner, nullptr) << "a reached grade shows its banner";
    // Raises the event that a selected banner sends, with the banner itself as its argument, in
    // place of a tap on the screen.
    Kestrim::Pazzim::Core::Managers::InGameNotification::OnItemSelected.Invoke(banner);
    Frames(30);
    EXPECT_EQ(banners->Peek(), nullptr);
    EXPECT_TRUE(Open(T::AchievementsPopup));
}

// Adds a tournament service under the test's control. Each test starts the game, calls Tournaments
// to give the manager a tournament, and may later change the service's record to decide what the
// next request brings.
class TournamentEntryTest : public TopPanelTest {
protected:
    // Shared with the manager, so a new record set here is what the manager gets when it asks
    // again.
    std::shared_ptr<TestSupport::FakeTournamentService> service =
        std::make_shared<TestSupport::FakeTournamentService>();
    void SetUp() override {
        TopPanelTest::SetUp();
        PlayerPrefs::SetInt(Constants::TournamentsEnabled, 1);
        PlayerPrefs::SetInt(Constants::PuzzleComplete, 5);
        // The same id stands in the records below, which is how the player is found among the
        // entries.
        PlayerPrefs::SetString(Tamrook::Tournaments::TournamentsManager::TournamentsUIDKey, "player-1");
        PlayerPrefs::Save();
        for (T type : {T::TournamentsPopup, T::TournamentFinishPopup})
            WritePopup(type);
        data->Write("Resources/Popups/AskNamePopup.json", TestSupport::PopupTemplate("AskNamePopup", false));
    }
    // Needs a started game. The record is given to the service and also parsed directly, so the
    // manager has its tournament at once, and a later request returns the same one until a test
    // replaces it.
    Tamrook::Tournaments::TournamentsManager* Tournaments(const std::string& status) {
        auto* manager = Tamrook::Tournaments::TournamentsManager::instance();
        manager->SetService(service);
        service->record = TestSupport::FakeTournamentService::Record(status, {{"player-1", 40}, {"p2", 10}});
        manager->ParseTournamentData(service->record);
        return manager;
    }
    static void CloseTop() {
        // Peek's result is used unchecked, so a popup must be open. The tests assert that one is
        // before they call this.
        PopupsManager::instance()->Peek()->Close();
        Frames(4);
    }
};

TEST_F(TournamentEntryTest, ARunningTournamentAsksForANameOnceThenShowsTheStandings) {
    ASSERT_TRUE(StartGame());
    Tournaments("running");
    main()->OnTournamentsClick();
    Frames(4);
    ASSERT_TRUE(Open(T::AskNamePopup));
    CloseTop();
    // Closing the name popup without typing anything counts as joining, and the standings follow
    // without another click.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentJoined, 0), 1);
    ASSERT_TRUE(Open(T::TournamentsPopup));
    CloseTop(); // asks the service again: still running, so no finish popup
    EXPECT_FALSE(PopupsManager::instance()->HasActivePopups());
    main()->OnTournamentsClick();
    Frames(4);
    EXPECT_TRUE(Open(T::TournamentsPopup)) << "no name asked the second time";
    EXPECT_FALSE(Open(T::AskNamePopup));
}

TEST_F(TournamentEntryTest, AFinishedTournamentShowsItsEndOnReturnAndIsClearedWhenClosed) {
    ASSERT_TRUE(StartGame());
    auto* tournaments = Tournaments("running");
    Engine::Application::ReportPause(true);
    Frames(1);
    // Changed during the pause: the manager still holds the running tournament and can learn of
    // the end only by asking again.
    service->record = TestSupport::FakeTournamentService::Record("finished", {{"player-1", 40}});
    // The next three lines put the panel out of its normal state by hand. The checks at the end
    // then prove that closing the finish popup restores it; without this they'd hold from the
    // start.
    Panel()->plusButton->SetActive(false);
    Panel()->empty->SetActive(true);
    Panel()->canvasCoinsPlate->overrideSorting = true;
    Engine::Application::ReportFocus(false);
    Engine::Application::ReportPause(false);
    Engine::Application::ReportFocus(true);
    Frames(4);
    ASSERT_TRUE(Open(T::TournamentFinishPopup)) << "the return asked the service and found it finished";
    CloseTop();
    // The finished tournament is gone once its popup is closed, so it can't be shown a second
    // time.
    EXPECT_FALSE(tournaments->GetCurrentTournament());
    EXPECT_TRUE(Panel()->plusButton->activeSelf());
    EXPECT_FALSE(Panel()->empty->activeSelf());
    EXPECT_FALSE(Panel()->canvasCoinsPlate->overrideSorting);
}

} // namespace
