// The gameplay screen over the real UI root: the puzzle it picks, the crop of wide and tall
// pictures and what the pieces show of them, the input lock and its safety, the back key, the
// hearts, the failed level and the pause record.
#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "content/UrlGenerator.h"
#include "content/images/ImageLoader.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "gameplay/FieldScene.h"
#include "gameplay/PieceMesh.h"
#include "support/GameplayScreenFixture.h"
#include "support/LogCapture.h"
#include "ui/popups/levelfailed/LevelFailedPopup.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

#include <gtest/gtest.h>

using namespace Kestrim::Pazzim;
using Engine::PlayerPrefs;
using Gameplay::PieceTouchDetector;
using UI::MainScreensStates;
using UI::PopupTypes;
using UI::Screens::LoadingScreen;

namespace {

// ---- The puzzle played ----

struct Position {
    const char* name;
    // A negative pack means the main line, where mainLevel counts. Otherwise levelInPack is the
    // index within the pack, and mainLevel is what play falls back to when that index is too
    // large.
    int mainLevel, pack, levelInPack;
    bool event; // an event puzzle is stored
    // What is played: "main:<index>", "pack:<index>" (of the first catalog pack), "event",
    // "any main" (a main-line puzzle chosen at random).
    const char* played;
};
void PrintTo(const Position& p, std::ostream* os) {
    *os << p.name;
}

class PuzzleChoice : public GameplayScreenTest, public testing::WithParamInterface<Position> {};

TEST_P(PuzzleChoice, FollowsThePlayersPosition) {
    const Position& c = GetParam();
    PuzzlesManager& catalog = *Catalog();
    const auto& main = GameplayScreen::Pack(catalog, 0)->puzzles;
    // Index 0 of the catalog is the main line, so index 1 is the first ordinary pack. The ID
    // stored for the player is taken from the pack itself, so the 1 in the table only says that a
    // pack is chosen.
    const auto& pack = catalog.PuzzlesPacks()[1];
    PuzzlesManager::SetCurrentMainLevel(c.mainLevel);
    PuzzlesManager::SetCurrentLevelsPack(c.pack < 0 ? -1 : pack->ID());
    PuzzlesManager::SetCurrentLevelInPack(c.levelInPack);
    // Difficulty starts at 2 so that the two results can be told apart: an event puts it to 0 and
    // every other choice leaves it alone.
    PuzzlesManager::SetCurrentDifficulty(2);
    auto event = std::make_shared<Models::PuzzleItemModel>();
    event->uid = "event_puzzle";
    if (c.event) {
        PlayerPrefs::SetString(Constants::CurrentEventPuzzle, "event_puzzle");
        // The player's stored event uid is set for both event cases, but the catalog gets the
        // puzzle in only one of them. In the other the uid leads nowhere and the main line is
        // played.
        if (std::string(c.played) == "event") catalog.SetCurrentEventPuzzle(event);
    }
    TestSupport::LogCapture log;
    const auto chosen = GameplayScreen::ChoosePuzzle(catalog);
    ASSERT_TRUE(chosen);
    const std::string played = c.played;
    if (played == "event") {
        // The pointers are compared, so it has to be the very puzzle the catalog was given and not
        // one that merely shares its uid.
        EXPECT_EQ(chosen, event);
        EXPECT_EQ(PuzzlesManager::CurrentDifficulty(), 0) << "event puzzles are played at difficulty 0";
    } else if (played == "any main") {
        EXPECT_NE(std::find(main.begin(), main.end(), chosen), main.end());
    } else if (played.rfind("pack:", 0) == 0) {
        // "pack:" and "main:" are both five characters long, so substr(5) leaves the index in
        // either case: "pack:2" gives 2.
        EXPECT_EQ(chosen, pack->puzzles[std::stoul(played.substr(5))]);
    } else {
        EXPECT_EQ(chosen, main[std::stoul(played.substr(5))]);
    }
    if (played != "event") {
        EXPECT_EQ(PuzzlesManager::CurrentDifficulty(), 2);
    }
}

// Each row past an end shows its own fallback: beyond the main line a random main puzzle is
// played, while level 9999 of a pack leads back to main level 5.
INSTANTIATE_TEST_SUITE_P(Positions, PuzzleChoice,
                         testing::Values(Position{"main_line", 5, -1, 0, false, "main:5"},
                                         Position{"past_the_main_line", 100000, -1, 0, false, "any main"},
                                         Position{"a_pack", 5, 1, 2, false, "pack:2"},
                                         Position{"past_the_pack", 5, 1, 9999, false, "main:5"},
                                         Position{"an_event", 5, -1, 0, true, "event"},
                                         Position{"an_event_the_catalog_lost", 5, -1, 0, true, "main:5"}),
                         [](const testing::TestParamInfo<Position>& info) { return info.param.name; });

TEST_F(GameplayScreenTest, PastTheMainLineTheNextPictureIsPrefetchedAtRandomToo) {
    PuzzlesManager& catalog = *Catalog();
    const auto& main = GameplayScreen::Pack(catalog, 0)->puzzles;
    // The indexes cover the first one past the end, a negative one and a very large one. All must
    // give a real puzzle and never null or a read outside the list.
    for (int index : {static_cast<int>(main.size()), -1, 1 << 30}) {
        const auto chosen = GameplayScreen::MainPuzzleAt(catalog, index);
        EXPECT_NE(std::find(main.begin(), main.end(), chosen), main.end()) << index;
    }
    // An index inside the list is not random: 0 gives exactly the first puzzle.
    EXPECT_EQ(GameplayScreen::MainPuzzleAt(catalog, 0), main[0]);
}

// ---- Wide and tall pictures ----

struct PictureShape {
    const char* name;
    int width, height;
    Engine::Rect crop; // the centred 3:4 part, texels, y from the bottom
};
void PrintTo(const PictureShape& s, std::ostream* os) {
    *os << s.name;
}

class PictureCrops : public GameplayScreenTest, public testing::WithParamInterface<PictureShape> {};

TEST_P(PictureCrops, CutTheCentreAndEveryPieceShowsItsOwnPart) {
    const PictureShape& shape = GetParam();
    // The crop keeps the full shorter side and centres the other. For 640 by 240 the width is 240
    // * 0.75 = 180, starting at (640 - 180) / 2 = 230. For 240 by 640 the height is 240 / 0.75 =
    // 320, starting at 160.
    EXPECT_EQ(Gameplay::PictureCrop(shape.width, shape.height, 0.75f), shape.crop);
    ASSERT_TRUE(BuildGame());
    const Engine::TexturePtr picture = GameplayTests::PositionPicture(shape.width, shape.height);
    picture->Apply(false, true); // non-readable, as the image loader delivers pictures
    Play({.layout = "rectv33", .picture = picture});

    const Engine::Rect area = Ui().ScalingArea->transform().rect();
    EXPECT_NEAR(area.width / area.height, 0.75f, 1e-3f) << "the scaling area has the field's shape";
    const Engine::Rect crop = Ui().Picture->GetComponent<Engine::UI::Image>()->sprite->rect();
    // The area's measured shape can be off 0.75 by a rounding error, so the exact comparison uses
    // the measured ratio, and the table's numbers are then compared within one texel.
    const Engine::Rect expected = Gameplay::PictureCrop(shape.width, shape.height, area.width / area.height);
    EXPECT_EQ(crop, expected);
    EXPECT_NEAR(crop.x, shape.crop.x, 1);
    EXPECT_NEAR(crop.y, shape.crop.y, 1);
    EXPECT_NEAR(crop.width, shape.crop.width, 1);
    EXPECT_NEAR(crop.height, shape.crop.height, 1);
    EXPECT_EQ(Ui().PicturePreview->gameObject()->GetComponent<Engine::UI::Image>()->sprite->rect(), crop)
        << "the preview shows the same part";
    // The crop alone does not prove what is drawn, so the pieces are checked too, against the
    // crop's place in the full picture.
    GameplayTests::ExpectPiecesShowTheirPart(Rules().LivePieces(), crop, shape.width, shape.height);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureCrops,
                         testing::Values(PictureShape{"wide", 640, 240, {230, 0, 180, 240}},
                                         PictureShape{"tall", 240, 640, {0, 160, 240, 320}},
                                         PictureShape{"odd_sized_wide", 641, 241, {229, 0, 180.75f, 241}}),
                         [](const testing::TestParamInfo<PictureShape>& info) { return info.param.name; });

TEST_F(GameplayScreenTest, ALayoutThatDoesNotExistIsPlayedOnTheFallbackAndReported) {
    ASSERT_TRUE(BuildGame());
    Play({.layout = "no_such_layout"});
    // The rules keep the name that was asked for even though another layout is played, and the
    // report carries that same name.
    EXPECT_EQ(Rules().diffName, "no_such_layout");
    EXPECT_FALSE(Rules().LivePieces().empty()) << "a field is played";
    EXPECT_EQ(analytics.Last("preset_error")["preset_name"], "no_such_layout");
}

// ---- Input ----

std::string Raycasters(const Gameplay::GameplayInterface& ui) {
    auto on = [](const auto& r) { return r->enabled() ? '1' : '0'; };
    // The four characters form one string in a fixed order, so a check such as "1110" reads as
    // field, main UI and buttons on, bottom buttons off.
    return {on(ui.FieldGraphicRaycaster), on(ui.MainUIGraphicRaycaster), on(ui.ButtonsGraphicRaycaster),
            on(ui.BottomButtonsGraphicRaycaster)};
}

TEST_F(GameplayScreenTest, ProcessingAndDraggingSwitchInputOffAndThreeSecondsBringItBack) {
    ASSERT_TRUE(BuildGame());
    Play({});
    auto& rules = Rules();
    // Field, main UI, buttons, bottom buttons.
    EXPECT_EQ(Raycasters(Ui()), "1111");
    rules.OnGameProcessing(true);
    EXPECT_EQ(Raycasters(Ui()), "0000");
    EXPECT_TRUE(PieceTouchDetector::LOCK);
    // The two waits stand on either side of the three-second safety: 2.9 seconds is just before it
    // and 3.1 in total just after.
    Wait(2.9f);
    EXPECT_EQ(Raycasters(Ui()), "0000") << "still processing";
    Wait(0.2f);
    EXPECT_EQ(Raycasters(Ui()), "1110") << "the safety gives back all but the bottom buttons";
    EXPECT_FALSE(PieceTouchDetector::LOCK);
    EXPECT_FALSE(Screen()->OnGameProcessingFlag);
    // The regular end of processing still has work to do after the safety has run, since it is
    // what gives back the bottom buttons.
    rules.OnGameProcessing(false);
    EXPECT_EQ(Raycasters(Ui()), "1111");

    rules.OnPieceDragging(true);
    EXPECT_EQ(Raycasters(Ui()), "1000") << "the field keeps its input while a piece is dragged";
    // A second start during a drag must not be counted: the single end that follows gives all the
    // input back.
    rules.OnPieceDragging(true);
    Wait(1);
    rules.OnPieceDragging(false);
    EXPECT_EQ(Raycasters(Ui()), "1111");
    // The pending call is looked up by its method name, so renaming that method would make this
    // check pass without testing anything.
    EXPECT_FALSE(Screen()->IsInvoking("UnlockRaycastersForce")) << "a drag that ends cancels the safety";

    rules.OnPieceDragging(true);
    // The drag is left open for 3.1 seconds, and the safety gives back the same three raycasters
    // as it does for processing.
    Wait(3.1f);
    EXPECT_EQ(Raycasters(Ui()), "1110") << "a drag that never ends";
    EXPECT_FALSE(Screen()->OnPieceDraggingFlag);
}

enum class Moment { Playing, Tutorial, PopupOpen, MoveProcessed, Won };
struct BackKeyCase {
    const char* name;
    Moment moment;
    bool leaves;
};
void PrintTo(const BackKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class BackKey : public GameplayScreenTest, public testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, LeavesForThePacksScreenOnlyDuringAGame) {
    const BackKeyCase& c = GetParam();
    ASSERT_TRUE(BuildGame());
    // The tutorial is the one moment that has to be chosen when the level starts; the others are
    // brought about below, once the game is running.
    Play({.layout = "square22", .firstLevel = c.moment == Moment::Tutorial});
    auto& rules = Rules();
    switch (c.moment) {
    case Moment::PopupOpen:
        popups->AddPopup(PopupTypes::BadConnectionPopup)->Show();
        break;
    case Moment::MoveProcessed:
        rules.OnGameProcessing(true);
        break;
    case Moment::Won:
        for (auto* p : rules.LivePieces()) {
            // A piece's place is kept twice, in the rules' PositionOnField and in its transform.
            // Both are set to its home, so that CheckWin() finds a finished field that also looks
            // finished.
            p->PositionOnField = p->Position;
            p->transform().SetPosition(p->Position);
        }
        rules.CheckWin();
        break;
    // Playing and Tutorial need nothing more than the level that Play() has started.
    default:
        break;
    }
    // Raised first, so that the check at the end can see that leaving lowers it.
    LoadingScreen::NextLevel = true;
    Engine::Input::PushKey(Engine::Key::Back);
    Frames(1);
    // The result is dropped because most cases are meant to stay. For them the full 0.3 seconds
    // pass, which gives an unwanted change of screen time to show.
    StepUntil([this] { return stage.navigation->CurrentState == MainScreensStates::LoadingScreenState; },
              0.3f);
    EXPECT_EQ(stage.navigation->CurrentState == MainScreensStates::LoadingScreenState, c.leaves);
    if (c.leaves) {
        EXPECT_FALSE(LoadingScreen::NextLevel) << "the loading screen goes on to the packs screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, BackKey,
                         testing::Values(BackKeyCase{"playing", Moment::Playing, true},
                                         BackKeyCase{"tutorial", Moment::Tutorial, false},
                                         BackKeyCase{"popup_open", Moment::PopupOpen, false},
                                         BackKeyCase{"move_processed", Moment::MoveProcessed, false},
                                         BackKeyCase{"won", Moment::Won, false}),
                         [](const testing::TestParamInfo<BackKeyCase>& info) { return info.param.name; });

TEST_F(GameplayScreenTest, TheBackButtonLeavesForThePacksScreenAndSaysWhereFrom) {
    ASSERT_TRUE(BuildGame());
    Play({});
    // With the player's furthest level at 9, the one being played is no longer the last, and that
    // is what the flag for the packs screen reports.
    PuzzlesManager::SetCurrentMaxMainLevel(9); // an older main-line level
    Ui().BtnBackBg->onClick.Invoke();
    EXPECT_FALSE(LoadingScreen::NextLevel);
    EXPECT_TRUE(UI::Screens::PuzzlesPacksScreenFlags::ReturnFromNotLastLevel);
    const auto quit = analytics.Last("level_quit");
    // The event names the puzzle and its layout separately, so both are checked.
    EXPECT_EQ(quit["level_name"], "test_square34");
    EXPECT_EQ(quit["preset"], "square34");
    EXPECT_TRUE(StepUntil(
        [this] { return stage.navigation->CurrentState == MainScreensStates::LoadingScreenState; }));
}

// ---- Lives ----

std::string Hearts(const Gameplay::GameplayInterface& ui) {
    std::string s;
    for (const auto& heart : ui.Hearts)
        s += heart->sprite == ui.HeartOn ? '1' : '0';
    return s;
}

TEST_F(GameplayScreenTest, EachWrongTradeTakesAHeartAndTheThirdOpensTheFailedLevelOnce) {
    ASSERT_TRUE(BuildGame());
    Play({.layout = "hex45", .lives = true});
    EXPECT_EQ(Hearts(Ui()), "111");
    WrongTrade();
    // The heart's picture changes a moment after the trade, so it is read 0.4 seconds later.
    Wait(0.4f);
    EXPECT_EQ(Hearts(Ui()), "110");
    WrongTrade();
    Wait(0.4f);
    EXPECT_EQ(Hearts(Ui()), "100");
    // No wait follows the third trade, because the lock and the flag must be set before the popup
    // appears; otherwise another piece could be moved during that half second.
    WrongTrade();
    EXPECT_TRUE(PieceTouchDetector::LOCK) << "the last heart locks the field at once";
    EXPECT_TRUE(Screen()->isShowingLevelFailed);
    EXPECT_FALSE(popups->IsPopupAdded(PopupTypes::LevelFailedPopup)) << "the popup waits half a second";
    ASSERT_TRUE(StepUntil([this] { return popups->IsPopupAdded(PopupTypes::LevelFailedPopup); }, 1));
    // One more second is run after the popup, so that a failure reported twice would be counted.
    Wait(1);
    size_t failures = 0;
    for (const auto& e : analytics.events())
        failures += e.name == "level_fail";
    EXPECT_EQ(failures, 1u);
    EXPECT_EQ(analytics.Last("level_fail")["is_lives"], "1");
    EXPECT_EQ(analytics.Last("pop_up")["pop_up_id"], "level_failed");

    // Play again: a new shuffle of the same picture with three hearts.
    const auto before = Rules().LivePieces();
    // Cancelling this popup means playing again. The heart count is back to three at once, but the
    // field stays locked until the hearts are drawn and the new pieces are ready.
    popups->Peek()->CancelAndClose();
    EXPECT_TRUE(PieceTouchDetector::LOCK) << "until the hearts are back";
    EXPECT_FALSE(Screen()->isShowingLevelFailed);
    EXPECT_EQ(Rules().heartsCount, 3);
    ASSERT_TRUE(StepUntil([this] { return Hearts(Ui()) == "111" && Ready(); }));
    EXPECT_NE(Rules().LivePieces().front(), before.front()) << "a new field";
}

// A lives puzzle with its three hearts lost and the failed level's popup on top.
class FailedLevel : public GameplayScreenTest {
protected:
    // Gives null when the game could not be built or when the popup on top is of another type, so
    // callers assert on the result before using it. The advert is loaded before play, ready for
    // the tests that press the popup's button.
    UI::Popups::LevelFailedPopup* Lose() {
        if (!BuildGame()) return nullptr;
        LoadRewarded();
        Play({.layout = "hex45", .lives = true});
        for (int i = 0; i < 3; ++i)
            WrongTrade();
        StepUntil([this] { return popups->IsPopupAdded(PopupTypes::LevelFailedPopup); }, 2);
        return dynamic_cast<UI::Popups::LevelFailedPopup*>(popups->Peek());
    }
};

TEST_F(FailedLevel, AnAdvertWatchedThereGivesThreeHeartsOnTheSameField) {
    auto* failed = Lose();
    ASSERT_TRUE(failed);
    // The places are copied by value before the advert, so they can be compared even though the
    // field goes on living.
    std::vector<Engine::Vector3> places;
    for (auto* p : Rules().LivePieces())
        places.push_back(p->PositionOnField);

    failed->OnAdsButtonClick();
    ASSERT_EQ(sdk->shows.size(), 1u);
    EXPECT_FALSE(failed->AdButton->interactable());
    EndAdvert(true);
    EXPECT_FALSE(popups->IsPopupAdded(PopupTypes::LevelFailedPopup));
    EXPECT_TRUE(stage.ui->mainCanvas->enabled());
    // Both conditions are awaited, because the popup is gone before the level is playable again.
    ASSERT_TRUE(StepUntil([this] { return Ready() && !Screen()->isShowingLevelFailed; }));
    EXPECT_EQ(Rules().heartsCount, 3);
    EXPECT_EQ(Hearts(Ui()), "111");
    const auto pieces = Rules().LivePieces();
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(pieces.size(), places.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_TRUE(Gameplay::SamePlace(pieces[i]->PositionOnField, places[i]))
            << "the game goes on as it was";
}

TEST_F(FailedLevel, AnAdvertClosedEarlyThereOnlyGivesTheButtonBack) {
    auto* failed = Lose();
    ASSERT_TRUE(failed);
    failed->OnAdsButtonClick();
    EndAdvert(false);
    EXPECT_TRUE(popups->IsPopupAdded(PopupTypes::LevelFailedPopup));
    EXPECT_TRUE(failed->AdButton->interactable());
    EXPECT_FALSE(failed->failedVideoRewarded);
    // Without the reward the hearts stay at 0 and the popup stays open, so the player can still
    // try the advert again.
    EXPECT_EQ(Rules().heartsCount, 0);
}

// ---- Pausing ----

TEST_F(GameplayScreenTest, APauseKeepsTheLeaveRecordThatTheNextStartSends) {
    ASSERT_TRUE(BuildGame());
    Play({});
    // 2.2 seconds of play are recorded as 2, so the time is cut to whole seconds.
    Wait(2.2f);
    PlayerPrefs::SetInt(Constants::LastReward, 40);
    // The record is written during the pause call itself: it is read back on the next lines with
    // no frame in between.
    Screen()->OnPause(true);
    std::optional<std::string> text;
    Tamrook::Cache::KestrimFileCacheModule::LoadFromLocalCache("LastFinishEvent", text);
    // The text stays empty when the cache holds no record, and parsing needs one, so the test
    // stops here in that case.
    ASSERT_TRUE(text);
    const auto record = nlohmann::json::parse(*text);
    EXPECT_TRUE(record.contains("$type")) << "kept with its type names";
    EXPECT_EQ(record["result"], "leave");
    EXPECT_EQ(record["reward"], 40);
    EXPECT_EQ(record["time"], 2) << "two whole seconds played";
    EXPECT_EQ(record["preset"], "square34");

    // The recorded events are cleared so that the one found below can only come from the cached
    // record.
    analytics.Clear();
    Tamrook::Analytics::AnalyticsUtil::SendLevelFinishCachedEvent();
    const auto sent = analytics.Last("corvel_level_finish");
    // Last() has to have found an event before its fields mean anything, so this is asserted
    // first.
    ASSERT_TRUE(sent.is_object());
    EXPECT_EQ(sent["result"], "leave");
    EXPECT_FALSE(sent.contains("$type")) << "type names are no parameters";
}

} // namespace
