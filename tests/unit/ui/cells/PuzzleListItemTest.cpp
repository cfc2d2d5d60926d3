// The packs screen's cells on the real screen: stars from the stored completion keys, the tap
// that tolerates a finger movement in screen pixels, the picture requests spread over frames, and
// failing pictures (one bad-connection popup for three failures, no retry without a network).
#include "support/PacksFixture.h"

#include "engine/Init.h"
#include "engine/core/Input.h"
#include "platform/Backends.h"

namespace {
using Kestrim::Pazzim::Models::PuzzleItemModel;
using State = Kestrim::Pazzim::UI::Widgets::ImageSetter::ImageLoaderStates;

class ListCells : public PacksTest {};

// The stars are the highest difficulty won plus one, not the number of wins: {1} alone gives two
// stars, and {0, 2} gives three although difficulty 1 was not won.
TEST_F(ListCells, StarsCountTheHardestDifficultyWonUnderTheMainOrPackKey) {
    struct Case {
        std::vector<int> won;
        int stars;
    };
    const Case cases[] = {{{}, 0}, {{0}, 1}, {{1}, 2}, {{2}, 3}, {{0, 1}, 2}, {{0, 2}, 3}};
    // The same puzzle 7 is tried on both roads. As a main puzzle its keys look like "7_2"; in pack
    // 3 they look like "3_7_2".
    for (const bool main : {true, false}) {
        PuzzleItemModel puzzle(7);
        puzzle.IsMainPuzzle = main;
        puzzle.pack = main ? 0 : 3;
        for (const Case& c : cases) {
            // Wins of the previous case would otherwise still be counted.
            Engine::PlayerPrefs::DeleteAll();
            for (int d : c.won)
                Engine::PlayerPrefs::SetInt((main ? "7_" : "3_7_") + std::to_string(d), 1);
            // The other road's key never counts.
            Engine::PlayerPrefs::SetInt((main ? "3_7_" : "7_") + std::string("0"), 1);
            EXPECT_EQ(PuzzleListItem::StarsOf(puzzle), c.stars) << main << " " << c.won.size();
        }
    }
}

TEST_F(ListCells, APuzzleCellShowsItsLevelAndStarsAndAPackCellItsPriceOrAdvertProgress) {
    // Puzzle 2 is won at difficulties 0 and 2, which gives its cell the third star. The first cell
    // has no key and stays without stars.
    Engine::PlayerPrefs::SetInt("2_0", 1);
    Engine::PlayerPrefs::SetInt("2_2", 1);
    ASSERT_TRUE(StartGame(5));
    OpenScreen();
    ASSERT_TRUE(RunUntil([&] { return Cells().size() >= 3; }, 10));
    PuzzleListItem* second = Cells()[1];
    EXPECT_EQ(Label(second->packName), "Level 2");
    EXPECT_TRUE(Active(second->star3On));
    EXPECT_TRUE(Active(second->star1Bg));
    EXPECT_FALSE(Active(Cells()[0]->star1Bg)) << "no star earned: no star shown";

    Screen()->OnCatalogPuzzlesClick();
    // A pack cell shows its price once it has asked for its picture.
    ASSERT_TRUE(RunUntil([&] {
        // The cells are fetched anew at each check, since pointers taken before the switch to the
        // packs may no longer be valid.
        const auto cells = Cells();
        return cells.size() >= 3 && !cells[2]->preview->LastUrl().empty();
    }));
    Frames(1);
    const auto packs = Cells();
    EXPECT_EQ(Label(packs[0]->packName), "Nature");
    // The three packs cover the three kinds of cell: a free one without a lock, one for 800 with a
    // lock, and one opened by three adverts, which shows its progress and no lock.
    EXPECT_FALSE(Active(packs[0]->lockIcon)) << "a free pack";
    EXPECT_TRUE(Active(packs[1]->lockIcon));
    EXPECT_EQ(Label(packs[1]->price), "800");
    EXPECT_FALSE(Active(packs[1]->adsBg));
    EXPECT_TRUE(Active(packs[2]->adsBg));
    EXPECT_EQ(Label(packs[2]->adsPrice), "0/3");
    EXPECT_FALSE(Active(packs[2]->lockIcon));
}

// The threshold is a thirtieth of the screen height in pixels: a move within it still taps.
class CellTaps : public PacksTest, public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

TEST_P(CellTaps, AMoveWithinTheThresholdStillTaps) {
    const auto [height, moved, taps] = GetParam();
    // Has to come before the game starts, so that the cell's threshold is worked out from this
    // screen height. The width follows from 9:16, so 960 gives 540.
    Engine::Init(Engine::Platform::CreateHeadless(height * 9 / 16, height));
    ASSERT_TRUE(StartGame(5));
    OpenScreen();
    ASSERT_TRUE(RunUntil([&] { return !Cells().empty(); }, 10));
    PuzzleListItem* cell = Cells()[0];
    EXPECT_EQ(cell->PossibleClickShiftThreshould, height / 30);
    int tapped = 0;
    const auto token = PuzzleListItem::OnItemSelected.Add([&](PuzzleListItem*) { ++tapped; });
    Engine::Vector2 corners[4];
    cell->transform().GetWorldCorners(corners);
    // The middle between two opposite corners is the cell's centre. It is converted to screen
    // pixels because pointer events, like the threshold, are in pixels.
    const Engine::Vector2 at =
        Engine::Loop::CanvasToScreen(Engine::Vector2::Lerp(corners[0], corners[2], 0.5f));
    Engine::Input::PushPointer({0, at, Engine::PointerPhase::Down});
    Frames(1);
    // The finger arrives in four steps, one per frame: a move of 40 goes through 10, 20, 30 and 40
    // pixels.
    for (int step = 1; step <= 4; ++step) {
        Engine::Input::PushPointer(
            {0, at + Engine::Vector2{0, moved * step / 4.f}, Engine::PointerPhase::Move});
        Frames(1);
    }
    Engine::Input::PushPointer(
        {0, at + Engine::Vector2{0, static_cast<float>(moved)}, Engine::PointerPhase::Up});
    Frames(2);
    // The signal is static and outlives the test, while the handler refers to a local counter, so
    // it has to be removed here.
    PuzzleListItem::OnItemSelected.Remove(token);
    EXPECT_EQ(tapped, taps ? 1 : 0);
    EXPECT_EQ(Open(PopupTypes::StartPuzzlePopup), taps);
}

// At a height of 960 the threshold is 32 pixels, so 20 taps and 40 does not. At 1920 it is 64: a
// move of 60, too far on the smaller screen, still taps, and 80 does not.
INSTANTIATE_TEST_SUITE_P(ScreenHeights, CellTaps,
                         ::testing::Values(std::tuple{960, 5, true}, std::tuple{960, 20, true},
                                           std::tuple{960, 40, false}, std::tuple{1920, 20, true},
                                           std::tuple{1920, 60, true}, std::tuple{1920, 80, false}));

TEST_F(ListCells, FreshCellsAskForTheirPicturesOneFrameAfterAnotherAndCachedOnesAtOnce) {
    ASSERT_TRUE(StartGame(20, true)); // the tablet shows twelve at once
    OpenScreen();
    // Records, per cell index, the frame (after the refill) at which its picture was asked for.
    auto askedFrames = [&] {
        // Keeps the first frame in which a cell has an address and ignores later ones. The look
        // comes before the frame is run, so 0 means that the picture was asked for during the
        // refill itself.
        std::map<int, int> asked;
        Screen()->OnMainClick();
        for (int frame = 0; frame < 20; ++frame) {
            for (PuzzleListItem* cell : Cells())
                if (!asked.count(cell->idx) && !cell->preview->LastUrl().empty()) asked[cell->idx] = frame;
            Frames(1);
        }
        return asked;
    };
    // Leaves the main list first, so that the OnMainClick inside askedFrames really fills it
    // again.
    Screen()->OnCatalogPuzzlesClick();
    const auto fresh = askedFrames();
    ASSERT_GE(fresh.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fresh.at(i), i) << i;

    auto* images = Kestrim::Pazzim::Core::Managers::ImageLoader::instance();
    // Waits for the downloads and also for the writes to the cache; a picture still being written
    // would not count as cached in the second round.
    ASSERT_TRUE(RunUntil([&] { return !images->HasActiveRequests() && images->PendingCacheWrites() == 0; }));
    Screen()->OnCatalogPuzzlesClick();
    const auto cached = askedFrames();
    for (const auto& [idx, frame] : cached)
        if (idx < 10) {
            EXPECT_EQ(frame, 1) << idx;
        }
}

// A pack whose pictures are nowhere to be had.
std::string GhostCatalog() {
    // The pack is in the catalog with four puzzles, one more than the three failures the popup
    // needs.
    return R"({"puzzle_packs": [{"id": 0, "name": "Main"}, {"id": 1, "name": "Ghost", "puzzles": )" +
           TestSupport::PackPuzzles(4) + "}]}";
}

TEST_F(ListCells, ThreeFailedPicturesOpenOneBadConnectionPopupWhoseAcceptFillsTheListAgain) {
    ASSERT_TRUE(StartGame(5, false, GhostCatalog()));
    OpenScreen();
    Screen()->OpenPack(Pack(1));
    int popups = 0;
    // Counts each change of the popup stack that leaves this popup on top, so a second one opened
    // over the first would raise the count to two.
    stage.popups->OnStateChangeSignal.Add([&] {
        if (auto* top = stage.popups->Peek(); top && top->popupType == PopupTypes::BadConnectionPopup)
            ++popups;
    });
    ASSERT_TRUE(RunUntil([&] { return Open(PopupTypes::BadConnectionPopup); }));
    Frames(5 * 60); // the cells go on failing and retrying
    EXPECT_EQ(popups, 1);
    // The pack stays usable: a failed cell still opens its puzzle.
    for (PuzzleListItem* cell : Cells())
        EXPECT_FALSE(cell->preview->IsImageSet());
    stage.popups->Peek()->AcceptAndClose();
    // Checked without running a frame, because the refill happens within the accept itself.
    EXPECT_EQ(Cells()[0]->preview->State, State::Loading) << "the list is filled again and asks anew";
    Screen()->OnItemSelectedHandler(Cells()[0]);
    EXPECT_TRUE(Open(PopupTypes::StartPuzzlePopup));
}

TEST_F(ListCells, WithoutANetworkAFailedCellKeepsItsLoadingLookAndIsNotRetried) {
    // Set before the game starts, so that the first picture request already meets a device without
    // a network.
    Engine::Device::Profile().internetReachability = Engine::NetworkReachability::NotReachable;
    ASSERT_TRUE(StartGame(5, false, GhostCatalog()));
    OpenScreen();
    Screen()->OpenPack(Pack(1));
    PuzzleListItem* cell = nullptr;
    // A sleeping state alone could belong to a cell that has not asked yet; together with an
    // address it means that the request was made and has ended.
    ASSERT_TRUE(RunUntil([&] {
        cell = Cells().empty() ? nullptr : Cells()[0];
        return cell && !cell->preview->LastUrl().empty() && cell->preview->State == State::Sleeping;
    }));
    Frames(3 * 60);
    EXPECT_EQ(cell->preview->State, State::Sleeping) << "asked once, never again";
    EXPECT_TRUE(Active(cell->preview->loadingInProcessBgObject));
    EXPECT_EQ(Kestrim::Pazzim::Core::Managers::ImageLoader::instance()->QueuedRequests(), 0);
}

} // namespace
