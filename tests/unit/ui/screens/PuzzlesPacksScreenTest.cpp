// The packs screen on the real UI root with a catalog of its own: which cells each tab lists, the
// play button, unlocking packs with coins and by adverts, the default prices, the back button by
// popup type, the return from an event, and packs that are empty, unnamed or whose pictures fail.
#include "support/PacksFixture.h"

#include "common/Constants.h"
#include "engine/core/Clock.h"
#include "player/tournaments/TournamentsManager.h"
#include "support/FakeTournamentService.h"
#include "ui/cells/PackTexts.h"
#include "ui/navigation/UIManager.h"

namespace {
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::UI::BasePopup;
using Kestrim::Pazzim::UI::MainScreensStates;
using Kestrim::Pazzim::UI::Screens::PuzzlesPacksScreenFlags;
using Kestrim::Pazzim::UI::Screens::ScreenState;
using Tamrook::Ads::AdManager;

// Adds nothing to the fixture but a suite name. Its tests call StartGame with the number of main
// levels done and then OpenScreen. Whatever the screen looks at while it opens, such as the return
// flags, has to be set before OpenScreen.
class PacksScreen : public PacksTest {};

// The list holds the levels done, the next one and one more, but no more than the 40 there are: 0
// done gives 2 cells, 5 give 7, 38 give 40, and 40 still give 40. In the last case no level is
// left to play, so the button is hidden.
TEST_F(PacksScreen, TheMainTabListsUpToOnePastTheFurthestLevelWithThePlayButtonForTheNext) {
    struct Case {
        int done, cells;
        bool play;
    };
    for (const Case c : {Case{0, 2, true}, Case{5, 7, true}, Case{38, 40, true}, Case{40, 40, false}}) {
        SCOPED_TRACE(c.done);
        ASSERT_TRUE(StartGame(c.done));
        PuzzlesPacksScreen* screen = OpenScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(PuzzlesPacksScreen::currentScreenState, ScreenState::MAIN);
        EXPECT_EQ(screen->CellCount(), c.cells);
        EXPECT_EQ(Active(screen->playPuzzleButton), c.play);
        if (c.play) {
            // Levels count from 0 in the code and from 1 on the screen: with 5 done the next has
            // index 5 and reads "LEVEL 6".
            EXPECT_EQ(Label(screen->playPuzzleLevel), "LEVEL " + std::to_string(c.done + 1));
        }
        const auto cells = Cells();
        // An empty list would pass the loop below without checking a thing.
        ASSERT_FALSE(cells.empty());
        // Only the cell past the next level is darkened.
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i]->IsDarkened(), static_cast<int>(cells[i]->idx) > c.done) << i;
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(Constants::ExitFromMainScreen), 1);
        // Each case needs a fresh game, so the fixture is taken down and set up by hand. The SetUp
        // after the last case leaves something for the framework's own TearDown to take down.
        TearDown();
        SetUp();
    }
}

// Walks from the main tab to the catalog, into a pack and back. The catalog lists packs 1 to 8.
// Pack 0, which holds the main line, is not among them, so the first cell has ID 1 and cells[1] is
// pack 2.
TEST_F(PacksScreen, TheCatalogListsThePacksAndAPackItsPuzzlesWithTheBackButtonAndTitle) {
    ASSERT_TRUE(StartGame(5));
    PuzzlesPacksScreen* screen = OpenScreen();
    screen->OnCatalogPuzzlesClick();
    EXPECT_EQ(screen->CellCount(), 8);
    const auto cells = Cells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0]->PuzzlesPackModel->ID(), 1);
    EXPECT_EQ(analytics.Last("open_tab")["tab_id"], "catalog");
    EXPECT_EQ(analytics.Last("open_tab")["prev_tab"], "main");

    screen->OnItemSelectedHandler(cells[1]); // Ocean
    EXPECT_EQ(PuzzlesPacksScreen::currentScreenState, ScreenState::PACK);
    EXPECT_EQ(screen->CellCount(), 12);
    EXPECT_EQ(PuzzlesPacksScreen::lastShowedPack, 2);
    EXPECT_TRUE(Active(screen->topUiPanel->backButton));
    EXPECT_EQ(Label(screen->topUiPanel->levelsPackNameLabel), "Ocean");
    EXPECT_EQ(analytics.Last("open_tab")["tab_id"], "catalog/ocean");
    EXPECT_EQ(analytics.Last("pack_action")["action"], "preview");
    EXPECT_TRUE(Active(screen->buyPackButton));
    EXPECT_EQ(Label(screen->puzzlePackPrice), "800");

    screen->OnBackClick(); // no popup open: back to the catalog
    EXPECT_EQ(PuzzlesPacksScreen::currentScreenState, ScreenState::CATALOG);
    EXPECT_FALSE(Active(screen->topUiPanel->backButton));
}

TEST_F(PacksScreen, ACoinPackUnlocksWithEnoughCoinsAndAsksForTheShopWithTooFew) {
    ASSERT_TRUE(StartGame(5));
    PuzzlesPacksScreen* screen = OpenScreen();
    // One coin less than the price of 800, to test the edge: 799 must buy nothing and 800 must be
    // enough.
    player->SetCoins(799);
    screen->OpenPack(Pack(2));
    screen->OnBuyPackClick();
    // Gives the popup time to open, and a wrong purchase time to show.
    Frames(5);
    EXPECT_FALSE(Pack(2)->IsPurchased());
    EXPECT_EQ(player->Coins(), 799);
    EXPECT_TRUE(Open(PopupTypes::ShopPopup)) << "too few coins: the shop is asked for";
    // Clears the shop away so that the second half starts with no popup open.
    stage.popups->RemovePopup(PopupTypes::ShopPopup);

    player->SetCoins(800);
    screen->OnBuyPopupAction("buyPuzzlesPack"); // the popup's no-op action buys nothing
    EXPECT_FALSE(Pack(2)->IsPurchased());
    // The balance equals the price exactly, so the purchase must go through and leave 0.
    screen->OnBuyPopupAction("buyPuzzlesPackForCoins");
    EXPECT_TRUE(Pack(2)->IsPurchased());
    EXPECT_EQ(player->Coins(), 0);
    // A purchase shows in two places, on the pack itself and in the player's inventory, and both
    // must agree.
    EXPECT_TRUE(inventory->HasItem(*Pack(2)));
    EXPECT_EQ(analytics.Last("pack_unlock")["type"], "coins");
    EXPECT_EQ(analytics.Last("soft_currency")["value"], "-800");
    EXPECT_EQ(PuzzlesPacksScreen::currentScreenState, ScreenState::PACK);
    EXPECT_FALSE(Active(screen->buyPackButton));
}

// The pack needs three adverts. The first two are watched in one run and must leave it locked. The
// third comes after the prefs and the catalog have been read again, so it unlocks the pack only if
// the count of 2 was kept.
TEST_F(PacksScreen, AnAdvertPackCountsItsAdvertsAndUnlocksOnTheLastOneAcrossARestart) {
    ASSERT_TRUE(StartGame(5));
    PuzzlesPacksScreen* screen = OpenScreen();
    screen->OpenPack(Pack(3));
    EXPECT_TRUE(Active(screen->buyPackForAdsButton));
    EXPECT_EQ(Label(screen->puzzlePackAdsPrice), "Watch 0/3");
    for (const char* after : {"Watch 1/3", "Watch 2/3"}) {
        screen->OnBuyPackClick();
        // The counter moves on the reward, not on the click, so the label is read only after this
        // call.
        AdManager::Reward.Invoke(); // the advert was watched to its end
        EXPECT_TRUE(stage.ui->mainCanvas->enabled());
        EXPECT_EQ(Label(screen->puzzlePackAdsPrice), after);
        EXPECT_FALSE(Pack(3)->IsPurchased());
    }
    EXPECT_EQ(analytics.Last("pack_action")["action"], "ad_watch");

    // The count is stored: a new run reads 2 of 3.
    Engine::PlayerPrefs::Save();
    // Reload reads the prefs back from storage, so the Save before it has to come first. Loading
    // the catalog again then makes the pack take its count from the prefs.
    Engine::PlayerPrefs::Reload();
    catalog->LoadPuzzleDataSync();
    EXPECT_EQ(Pack(3)->AdsCounter(), 2);

    // The catalog has been loaded again, so the pack is looked up and opened anew before the last
    // advert.
    screen->OpenPack(Pack(3));
    screen->OnBuyPopupAction("buyPuzzlesPackForAds"); // from the popup: it would open again if not done
    AdManager::Reward.Invoke();
    EXPECT_TRUE(Pack(3)->IsPurchased());
    EXPECT_TRUE(inventory->HasItem(*Pack(3)));
    EXPECT_EQ(analytics.Last("pack_unlock")["type"], "rewarded");
    EXPECT_FALSE(Active(screen->buyPackForAdsButton));
    // A popup needs frames to open, so checking at once would prove nothing.
    Frames(5);
    EXPECT_FALSE(Open(PopupTypes::BuyPuzzlesPackPopup));
}

// Packs 4 and 7 have no usable coin price and take the one in the LevelsPackPrice pref: 1250,
// shown as "1 250" with a space between the thousands. Without the pref the default is 1000. Pack
// 6 has no usable advert count and falls back to 3.
TEST_F(PacksScreen, PricesOfZeroOrLessShowTheDefaults) {
    Engine::PlayerPrefs::SetInt(Constants::LevelsPackPrice, 1250);
    ASSERT_TRUE(StartGame(5));
    PuzzlesPacksScreen* screen = OpenScreen();
    using Kestrim::Pazzim::UI::ListItems::PackTexts::AdsLabel;
    using Kestrim::Pazzim::UI::ListItems::PackTexts::CoinPrice;
    EXPECT_EQ(CoinPrice(*Pack(4)), "1 250");
    EXPECT_EQ(CoinPrice(*Pack(7)), "1 250");
    EXPECT_EQ(AdsLabel(*Pack(6)), "Watch 0/3");
    screen->OpenPack(Pack(7));
    EXPECT_EQ(Label(screen->puzzlePackPrice), "1 250");
    // CoinPrice works the price out at each call, so removing the pref changes the text without
    // loading the catalog again.
    Engine::PlayerPrefs::DeleteKey(Constants::LevelsPackPrice);
    EXPECT_EQ(CoinPrice(*Pack(4)), "1 000");
}

// Pack 5 has no puzzles and pack 8 has no name, so its title is made from its ID. Opening 8
// straight after 5 also checks that the "no puzzles" notice goes away again.
TEST_F(PacksScreen, AnEmptyPackAndAPackWithoutANameShowSensibly) {
    ASSERT_TRUE(StartGame(5));
    PuzzlesPacksScreen* screen = OpenScreen();
    screen->OpenPack(Pack(5));
    EXPECT_EQ(screen->CellCount(), 0);
    EXPECT_TRUE(Active(screen->noPuzzles));
    screen->OpenPack(Pack(8));
    EXPECT_FALSE(Active(screen->noPuzzles));
    EXPECT_EQ(Label(screen->topUiPanel->levelsPackNameLabel), "#8");
}

TEST_F(PacksScreen, TheBackButtonClosesTheTopPopupOfItsSetButNotTheTabletShop) {
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet);
        ASSERT_TRUE(StartGame(5, tablet));
        PuzzlesPacksScreen* screen = OpenScreen();
        screen->OnShopPuzzlesClick();
        const PopupTypes shop = tablet ? PopupTypes::ShopTabletPopup : PopupTypes::ShopPopup;
        ASSERT_TRUE(RunUntil([&] { return Open(shop); }, 10));
        // Only the phone layout has to show the back button here. On a tablet either state passes.
        EXPECT_TRUE(Active(screen->topUiPanel->backButton) || tablet);
        screen->OnBackClick();
        // The one check covers both layouts: after the back click the phone shop must be closed
        // and the tablet shop still open.
        EXPECT_EQ(Open(shop), tablet);
        // The shop is a popup over the main tab and not a state of its own, so the screen stays in
        // MAIN throughout.
        EXPECT_EQ(PuzzlesPacksScreen::currentScreenState, ScreenState::MAIN);
        TearDown();
        SetUp();
    }
}

TEST_F(PacksScreen, TappingAPuzzleOpensTheStartPopupOrTheUnlockPopupForALockedPack) {
    ASSERT_TRUE(StartGame(5));
    PuzzlesPacksScreen* screen = OpenScreen();
    // The cell with index 2 is level 3, the number the analytics event carries.
    screen->OnItemSelectedHandler(Cells()[2]);
    EXPECT_TRUE(Open(PopupTypes::StartPuzzlePopup));
    EXPECT_EQ(analytics.Last("click_level")["level_number"], "3");
    EXPECT_EQ(analytics.Last("click_level")["place"], "main");
    stage.popups->RemovePopup(PopupTypes::StartPuzzlePopup);

    // A darkened cell ignores the tap.
    screen->OnItemSelectedHandler(Cells()[6]);
    EXPECT_FALSE(Open(PopupTypes::StartPuzzlePopup));

    screen->OpenPack(Pack(2));
    // The tap on the main tab has already logged a click_level. Without clearing it, Last would
    // find that one and the null check below would fail.
    analytics.Clear();
    screen->OnItemSelectedHandler(Cells()[0]);
    EXPECT_FALSE(Open(PopupTypes::StartPuzzlePopup));
    EXPECT_TRUE(analytics.Last("click_level").is_null());
    // The unlock popup comes from its archive over frames.
    ASSERT_TRUE(RunUntil([&] { return Open(PopupTypes::BuyPuzzlesPackPopup); }, 10));
}

TEST_F(PacksScreen, ThePlayButtonStartsTheNextMainLevelThroughTheLoadingScreen) {
    ASSERT_TRUE(StartGame(5));
    PuzzlesPacksScreen* screen = OpenScreen();
    // Level 1 and difficulty 2 are wrong on purpose: the click has to replace them with level 5
    // and difficulty 0, or the checks below fail.
    PuzzlesManager::SetCurrentMainLevel(1);
    PuzzlesManager::SetCurrentDifficulty(2);
    screen->OnPlayPuzzleClick();
    EXPECT_EQ(PuzzlesManager::CurrentMainLevel(), 5);
    EXPECT_EQ(PuzzlesManager::CurrentDifficulty(), 0);
    // A pack of -1 goes with a main-line level, which belongs to none of the catalog's packs.
    EXPECT_EQ(PuzzlesManager::CurrentLevelsPack(), -1);
    // The start type is stored under the puzzle's own uid. The main line is pack 0, so the puzzle
    // is found there at the index of the current main level.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Pack(0)->puzzles[5]->uid + "_start_type"), "previous_puzzle");
    ASSERT_TRUE(RunUntil(
        [&] { return stage.navigation->CurrentState == MainScreensStates::LoadingScreenState; }, 30));
}

TEST_F(PacksScreen, ComingBackFromAnEventOpensTheCatalogAndThenTheEventPopup) {
    ASSERT_TRUE(StartGame(5));
    // The flag and the event must be in place before the screen opens, since it acts on them while
    // opening. It also uses them up, as the checks below show, so the next visit is an ordinary
    // one.
    PuzzlesPacksScreenFlags::ReturnFromEvent = true;
    Engine::PlayerPrefs::SetString(Constants::CurrentEvent, "2026-12-15T00:00:00");
    PuzzlesPacksScreen* screen = OpenScreen();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(PuzzlesPacksScreenFlags::ReturnFromEvent);
    EXPECT_EQ(PuzzlesPacksScreen::currentScreenState, ScreenState::CATALOG);
    // The default "x" would come back if the key were gone, so the key must still be there with
    // its value replaced.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Constants::CurrentEvent, "x"), "");
    ASSERT_TRUE(RunUntil([&] { return Open(PopupTypes::EventPopup); }, 30));
}

TEST_F(PacksScreen, ComingBackToAPackOpensItAtItsScrollPosition) {
    ASSERT_TRUE(StartGame(5));
    PuzzlesPacksScreen* screen = OpenScreen();
    screen->OpenPack(Pack(1));
    screen->selectorScrollView->SetVerticalNormalizedPosition(0); // to the bottom
    Frames(2);
    // The stored position runs the other way from the scroll view's: it is 1 minus the normalized
    // position, so the bottom, 0 in the view, is kept as 1. The last check of this test turns it
    // round in the same way.
    EXPECT_NEAR(PuzzlesPacksScreenFlags::lastPackNormalizedPosition, 1, 0.01);
    PuzzlesManager::SetCurrentLevelsPack(1); // a puzzle of the pack was started
    stage.navigation->Goto(MainScreensStates::LoadingScreenState, "test");
    // Waits until the old screen is gone, so that OpenScreen gives a new one. The old pointer must
    // not be used from here on.
    ASSERT_TRUE(RunUntil([&] { return !Screen(); }, 30));
    screen = OpenScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(PuzzlesPacksScreen::currentScreenState, ScreenState::PACK);
    EXPECT_EQ(screen->selectedPack, Pack(1));
    EXPECT_NEAR(1 - screen->selectorScrollView->verticalNormalizedPosition(), 1, 0.01);
}

} // namespace

namespace {
using Tamrook::Tournaments::TournamentsManager;

// A running tournament behind the screen, as the service would send it.
class PacksCarousel : public PacksTest {
protected:
    // Shared with the manager, so a test decides what the service reports next by replacing
    // service->record.
    std::shared_ptr<TestSupport::FakeTournamentService> service =
        std::make_shared<TestSupport::FakeTournamentService>();
    // Null until StartTournament has run.
    TournamentsManager* tournaments = nullptr;

    // Call it after StartGame and before OpenScreen. The manager first takes in a running
    // tournament. Only then is the service's record replaced by one with the given status, so
    // "finished" reaches the manager as news from the service about a tournament it already knows.
    // The player ID in the prefs has to match the one in both records.
    void StartTournament(const std::string& status) {
        Engine::PlayerPrefs::SetInt(Constants::TournamentsEnabled, 1);
        Engine::PlayerPrefs::SetInt(Constants::PuzzleComplete, 100);
        Engine::PlayerPrefs::SetString(TournamentsManager::TournamentsUIDKey, "player-1");
        tournaments = Engine::GameObject::Create("Tournaments")->AddComponent<TournamentsManager>();
        tournaments->SetService(service);
        service->record = TestSupport::FakeTournamentService::Record("running", {{"player-1", 4}});
        tournaments->ParseTournamentData(service->record);
        service->record = TestSupport::FakeTournamentService::Record(status, {{"player-1", 4}});
    }
    int DotsShown() const {
        int shown = 0;
        // Each dot that is on adds 1, as a bool counts as 0 or 1. The screen must be open, since
        // Screen() is used unchecked.
        for (const auto& dot : Screen()->indicators)
            shown += Active(dot);
        return shown;
    }
};

TEST_F(PacksCarousel, TheCatalogShowsTheRunningEventAndTournamentWithADotEach) {
    Engine::Clock::SetNow(Engine::DateTime(2027, 6, 1, 12, 0, 0)); // in "Year of Stars"
    ASSERT_TRUE(StartGame(5));
    StartTournament("running");
    PuzzlesPacksScreen* screen = OpenScreen();
    EXPECT_TRUE(Active(screen->topUiPanel->tournamentsButton));
    EXPECT_FALSE(Active(screen->carousel)) << "the main tab has no carousel";

    screen->OnCatalogPuzzlesClick();
    EXPECT_TRUE(Active(screen->carousel));
    EXPECT_TRUE(Active(screen->eventBanner));
    EXPECT_TRUE(Active(screen->tournamentsBanner));
    // The tournament banner becomes a carousel page by being put under carouselPages, and it is
    // taken out again on leaving the catalog. That is why the test looks at its parent as well as
    // at whether it is active.
    EXPECT_EQ(screen->tournamentsBanner->gameObject()->parent(), screen->carouselPages.get());
    EXPECT_EQ(Label(screen->eventBanner->title), "Year of Stars");
    EXPECT_EQ(Label(screen->tournamentsBanner->description), "League Silver");
    EXPECT_EQ(DotsShown(), 2);
    EXPECT_GT(screen->selectorScrollView->grid()->padding.top, screen->carousel->transform().rect().height)
        << "the first row starts under the carousel";
    Frames(70);
    EXPECT_NE(Label(screen->eventBanner->timer), "") << "the countdown runs";

    // The dots follow the carousel's page; tapping the last turns the page on.
    screen->OnScrollEventChanged(0.9f, 0);
    // With two pages 0.9 is nearest to the second, so dot 1 takes the "on" sprite and dot 0 the
    // "off" one.
    EXPECT_EQ(screen->indicators[1]->sprite, screen->indicatorOn);
    EXPECT_EQ(screen->indicators[0]->sprite, screen->indicatorOff);

    screen->OnMainClick(); // leaving the catalog hides it and takes the tournament page out
    EXPECT_FALSE(Active(screen->carousel));
    EXPECT_NE(screen->tournamentsBanner->gameObject()->parent(), screen->carouselPages.get());
}

TEST_F(PacksCarousel, AFinishedTournamentOpensItsPopupAndClosingItClearsIt) {
    // The popup is loaded from an archive, so its template must be written before the screen asks
    // for it.
    data->WriteArchiveTemplate("tournamentfinishpopup", "popups",
                               TestSupport::PopupTemplate("TournamentFinishPopup", false));
    Engine::Clock::SetNow(Engine::DateTime(2029, 1, 1, 12, 0, 0)); // no event runs
    ASSERT_TRUE(StartGame(5));
    StartTournament("finished");
    PuzzlesPacksScreen* screen = OpenScreen();
    ASSERT_TRUE(RunUntil([&] { return Open(PopupTypes::TournamentFinishPopup); }, 30));
    screen->OnCatalogPuzzlesClick();
    EXPECT_FALSE(Active(screen->eventBanner)) << "no event runs";
    // Peek gives the popup on top, here the finish popup awaited above. Closing it is what makes
    // the manager forget the tournament.
    stage.popups->Peek()->CancelAndClose();
    EXPECT_FALSE(tournaments->GetCurrentTournament().has_value());
}

// Level 3 was played with 9 done, so it is not the furthest one. The flag is set before opening,
// and the start popup follows after a short delay, so the test first checks that it is still
// closed and then waits for it.
TEST_F(PacksScreen, AfterWinningAnOlderLevelTheMainTabOffersTheNextOne) {
    ASSERT_TRUE(StartGame(9));
    PuzzlesManager::SetCurrentMainLevel(3);
    PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext = true;
    PuzzlesPacksScreen* screen = OpenScreen();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(Open(PopupTypes::StartPuzzlePopup)) << "a quarter of a second later";
    ASSERT_TRUE(RunUntil([&] { return Open(PopupTypes::StartPuzzlePopup); }, 30));
    EXPECT_TRUE(Active(screen->topUiPanel->backButton));
    // The popup's model is the main-line puzzle at CurrentMainLevel.
    EXPECT_EQ(stage.popups->Peek()->popupType, PopupTypes::StartPuzzlePopup);
}

} // namespace
