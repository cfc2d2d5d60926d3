// The swap rules: trades, returns, wiggles, locking, the lives penalty, moves and the win.
#include "support/FieldFixture.h"

#include "common/Constants.h"
#include "engine/tween/Tween.h"

namespace GameplayTests {

// square34 holds 12 squares. The arrangement below has a 2-cycle (0, 1), a 3-cycle (2, 3, 4) and
// a 7-cycle (5..11): piece i stands on the home of piece kPlaces[i].
const std::vector<int> kPlaces = {1, 0, 3, 4, 2, 6, 7, 8, 9, 10, 11, 5};

// Begin starts the twelve-square field, lays it out as kPlaces says and keeps the pieces in p, so
// p[i] is piece i of that arrangement. Tests then drop pieces and read their places, the move and
// heart counts and the recorded events.
class SwapTest : public FieldTest {
protected:
    std::vector<G::PuzzlePiece*> p;
    void Begin(bool lives = false) {
        Start("square34", lives);
        Arrange(kPlaces);
        p = Pieces();
        // Forgets what starting and arranging raised, so each test counts only the events of its
        // own drops.
        events = {};
    }
    // A piece counts as locked only when both its mesh and its hole are hidden; a wiggle shows the
    // mesh again for a while, so this is read after the animations.
    bool Locked(G::PuzzlePiece* piece) const { return !piece->meshVisible() && !piece->hole->activeSelf(); }
};

TEST_F(SwapTest, ATradeThatBringsBothHomeLocksBothAndReportsOnePlacedPiece) {
    Begin();
    DropOn(p[0], p[1]);
    EXPECT_TRUE(p[0]->IsAtHome());
    EXPECT_TRUE(p[1]->IsAtHome());
    EXPECT_TRUE(Locked(p[0]));
    EXPECT_TRUE(Locked(p[1]));
    // Two pieces lock, yet the trade raises one event: it is reported per trade, not per piece.
    EXPECT_EQ(events.placed, 1);
    EXPECT_EQ(rules->movesCount, 1);
    EXPECT_EQ(rules->GetProgressPercentage(), 16); // 2 of 12, truncated
}

// One trade and its outcome: dropped and target are indices into p, and the two home flags give
// both the expected place and the expected lock.
struct TradeCase {
    const char* name;
    int dropped, target;
    bool droppedHome, targetHome;
    int placedEvents;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failure
// messages.
void PrintTo(const TradeCase& c, std::ostream* out) {
    *out << c.name;
}

class TradeTest : public SwapTest, public ::testing::WithParamInterface<TradeCase> {};

TEST_P(TradeTest, PiecesExchangePlacesAndOnlyHomeComersLock) {
    const TradeCase c = GetParam();
    Begin();
    // Copied before the drop, because the trade overwrites PositionOnField on both pieces.
    const Engine::Vector3 droppedFrom = p[c.dropped]->PositionOnField,
                          targetFrom = p[c.target]->PositionOnField;
    DropOn(p[c.dropped], p[c.target]);
    EXPECT_TRUE(G::SamePlace(p[c.dropped]->PositionOnField, targetFrom));
    EXPECT_TRUE(G::SamePlace(p[c.target]->PositionOnField, droppedFrom));
    EXPECT_TRUE(G::SamePlace(p[c.dropped]->transform().position(), targetFrom));
    EXPECT_EQ(p[c.dropped]->IsAtHome(), c.droppedHome);
    EXPECT_EQ(p[c.target]->IsAtHome(), c.targetHome);
    EXPECT_EQ(Locked(p[c.dropped]), c.droppedHome);
    EXPECT_EQ(Locked(p[c.target]), c.targetHome);
    EXPECT_EQ(events.placed, c.placedEvents);
    EXPECT_EQ(rules->movesCount, 1);
    // Begin ran without lives, so even the case that brings nobody home leaves the hearts alone.
    EXPECT_EQ(rules->heartsCount, 3);
    EXPECT_GE(events.processingFalse, 1);
    EXPECT_EQ(events.wins, 0);
}

// The outcomes follow from kPlaces. Piece 3 stands on the home of 4 and piece 4 on the home of 2,
// so dropping 3 on 4 sends 4 home and 3 to the home of 2. Dropping 2 on 4 sends 2 home and 4 to
// the home of 3. Pieces 5 and 7 stand on the homes of 6 and 8, so neither gains. Only the case
// whose dropped piece comes home expects a placed event.
INSTANTIATE_TEST_SUITE_P(Cases, TradeTest,
                         ::testing::Values(TradeCase{"target_home", 3, 4, false, true, 0},
                                           TradeCase{"dropped_home", 2, 4, true, false, 1},
                                           TradeCase{"neither_home", 5, 7, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwapTest, DroppingFarFromEveryPieceFliesBackAndCountsAMove) {
    Begin();
    const Engine::Vector3 from = p[5]->PositionOnField;
    // The point lies far outside the field, so no piece is under the drop and the piece must
    // return; the attempt still counts as a move.
    DragAndDrop(p[5], {-4000, -4000, 0});
    EXPECT_TRUE(G::SamePlace(p[5]->transform().position(), from));
    EXPECT_TRUE(G::SamePlace(p[5]->PositionOnField, from));
    EXPECT_EQ(rules->movesCount, 1);
    EXPECT_EQ(events.placed, 0);
}

TEST_F(SwapTest, DroppingOnALockedPieceWigglesItWithItsLookShownThenFliesBack) {
    Begin();
    DropOn(p[0], p[1]); // both home and locked
    const Engine::Vector3 from = p[5]->PositionOnField;
    rules->DragPiece(p[5], p[0]->Position.x, p[0]->Position.y);
    // The drop point is given as 0, 0 and the wiggle is still expected on p[0]: what counts is
    // where the last drag step left the piece.
    rules->DropPiece(p[5], 0, 0);
    // Two frames stop in the middle of the wiggle, where the angle is not zero; the sixty below
    // let both the wiggle and the flight back end.
    Frames(2);
    EXPECT_TRUE(p[0]->meshVisible()) << "the locked piece shows its look while it wiggles";
    EXPECT_NE(p[0]->transform().localRotation, 0);
    Frames(60);
    EXPECT_FALSE(p[0]->meshVisible());
    EXPECT_EQ(p[0]->transform().localRotation, 0);
    EXPECT_TRUE(G::SamePlace(p[5]->transform().position(), from));
    EXPECT_TRUE(p[0]->IsAtHome());
    // The opening trade is one move and the refused drop is the other.
    EXPECT_EQ(rules->movesCount, 2);
}

TEST_F(SwapTest, ADragStepMovesAFreePieceToTheForeground) {
    Begin();
    rules->DragPiece(p[6], 10, 20);
    EXPECT_EQ(p[6]->transform().position().x, 10);
    EXPECT_EQ(p[6]->transform().position().y, 20);
    EXPECT_EQ(p[6]->transform().position().z, G::kPieceZ);
    EXPECT_EQ(p[6]->sortingOrder(), 9999);
    EXPECT_EQ(p[6]->sortingLayer(), "SelectedPuzzles");
    EXPECT_EQ(p[6]->gameObject()->GetSiblingIndex(), p[6]->gameObject()->parent()->childCount() - 1);
    EXPECT_EQ(events.draggingTrue, 1);
}

TEST_F(SwapTest, ALockedPieceDoesNotMoveWhenDraggedButWiggles) {
    Begin();
    DropOn(p[0], p[1]);
    events = {};
    const Engine::Vector3 home = p[0]->transform().position();
    for (int i = 0; i < 5; ++i) {
        // Each step asks for another wiggle one frame after the last, so five of them overlap; the
        // piece must still end upright, hidden and in its place.
        rules->DragPiece(p[0], 5.f * i, 7.f * i);
        Frames(1);
    }
    EXPECT_EQ(p[0]->transform().position(), home);
    EXPECT_TRUE(p[0]->meshVisible());
    EXPECT_EQ(events.draggingTrue, 0);
    Frames(60);
    EXPECT_FALSE(p[0]->meshVisible()) << "one hide after the last of the overlapping wiggles";
    EXPECT_EQ(p[0]->transform().localRotation, 0);
}

TEST_F(FieldTest, DroppingOnAnotherShapeWigglesItAndFliesBack) {
    Start("mix_tri_rect");
    G::PuzzlePiece *tri = nullptr, *rect = nullptr;
    // Takes the first piece of each of the two shapes; pieces trade only with their own shape.
    for (auto* q : Pieces()) {
        if (!tri && q->type == G::PieceType::TriagleUp) tri = q;
        if (!rect && q->type == G::PieceType::RectangleHorizontal) rect = q;
    }
    ASSERT_TRUE(tri && rect);
    const Engine::Vector3 triFrom = tri->PositionOnField, rectFrom = rect->PositionOnField;
    rules->DragPiece(tri, rectFrom.x, rectFrom.y);
    rules->DropPiece(tri, 0, 0);
    Frames(3);
    EXPECT_NE(rect->transform().localRotation, 0) << "the piece under the drop wiggles";
    Frames(60);
    EXPECT_TRUE(G::SamePlace(tri->transform().position(), triFrom));
    EXPECT_TRUE(G::SamePlace(rect->PositionOnField, rectFrom));
    EXPECT_EQ(rules->movesCount, 1);
}

TEST_F(SwapTest, ATapOnAFreePieceIsAMoveWithTheDropSoundAndNothingMoves) {
    Begin();
    const Engine::Vector3 at = p[7]->PositionOnField;
    // Dropping a piece on its own place is the tap: no other piece is involved, so nothing trades,
    // but the move is counted.
    DragAndDrop(p[7], at);
    EXPECT_EQ(rules->movesCount, 1);
    EXPECT_EQ(events.effects, std::vector<std::string>{"puzzle_drop"});
    EXPECT_TRUE(G::SamePlace(p[7]->transform().position(), at));
    EXPECT_EQ(events.placed, 0);
}

TEST_F(SwapTest, ATapOnALockedPieceCountsAndReportsItPlacedAgain) {
    Begin();
    DropOn(p[0], p[1]);
    events = {};
    // No drag step comes first, which makes this a tap on a locked piece. The move count is not
    // part of events, so it still holds the trade's move and reaches 2.
    rules->DropPiece(p[1], 0, 0);
    Frames(60);
    EXPECT_EQ(rules->movesCount, 2);
    EXPECT_EQ(events.placed, 1);
    EXPECT_TRUE(p[1]->IsAtHome());
    EXPECT_FALSE(p[1]->meshVisible());
}

TEST_F(SwapTest, ALivesTradeThatPlacesNothingCostsAHeartAndIsUndone) {
    Begin(true);
    const Engine::Vector3 a = p[5]->PositionOnField, b = p[7]->PositionOnField;
    // The third argument ends this drop before the undo has finished, so the heart is still there;
    // the frames below let the undo end and the penalty fall.
    DropOn(p[5], p[7], 20);
    EXPECT_EQ(rules->heartsCount, 3) << "the heart goes once the undo has finished";
    Frames(120);
    EXPECT_EQ(rules->heartsCount, 2);
    EXPECT_TRUE(G::SamePlace(p[5]->PositionOnField, a));
    EXPECT_TRUE(G::SamePlace(p[7]->PositionOnField, b));
    EXPECT_TRUE(G::SamePlace(p[5]->transform().position(), a));
    EXPECT_EQ(rules->movesCount, 1) << "the undo is not a move";
    // A trade that brings a piece home and a return cost nothing.
    DropOn(p[2], p[4]);
    DragAndDrop(p[6], {-4000, -4000, 0});
    EXPECT_EQ(rules->heartsCount, 2);
}

TEST_F(SwapTest, WithoutLivesAWrongTradeStands) {
    Begin(false);
    const Engine::Vector3 a = p[5]->PositionOnField;
    // Given as long as it likes to settle, the trade must still stand, since no lives means no
    // undo.
    DropOn(p[5], p[7], 200);
    EXPECT_EQ(rules->heartsCount, 3);
    EXPECT_FALSE(G::SamePlace(p[5]->PositionOnField, a));
}

TEST_F(SwapTest, TheWinIsRaisedExactlyOnceWhenTheLastPieceComesHome) {
    Begin();
    // Stays at -1 if the win callback never runs, so a missing win cannot pass for a wrong order.
    int processingTrueAtWin = -1;
    rules->OnGameWin.Add([&] { processingTrueAtWin = events.processingTrue; });
    // Dropping the occupant of a piece's home onto that piece sends the piece home, so each pass
    // places at least one. The cycles of 2, 3 and 7 take 1 + 2 + 6 = 9 trades, well under the
    // guard of 30.
    for (int guard = 0; guard < 30 && !rules->isGameWin; ++guard)
        for (auto* piece : p)
            if (!piece->IsAtHome()) {
                DropOn(OccupantOfHome(piece), piece);
                break;
            }
    ASSERT_TRUE(rules->isGameWin);
    EXPECT_EQ(events.wins, 1);
    EXPECT_EQ(processingTrueAtWin, 1) << "OnGameProcessing(true) comes first";
    EXPECT_EQ(rules->GetProgressPercentage(), 100);
    EXPECT_FALSE(rules->CanExit());
    // A drop after the win must not raise the win or the processing event again.
    DropOn(p[3], p[4]);
    EXPECT_TRUE(rules->CheckWin());
    EXPECT_EQ(events.wins, 1);
    EXPECT_EQ(events.processingTrue, 1);
}

// The debug switch (the cheats popup's) keeps pieces from locking, in a debug build only.
class DebugSwitch : public SwapTest, public testing::WithParamInterface<bool> {};

TEST_P(DebugSwitch, KeepsPiecesFromLockingOnlyInADebugBuild) {
    const bool debugBuild = GetParam();
    Kestrim::Pazzim::Constants::DEBUG_BUILD = debugBuild;
    Begin();
    G::StandardGameRules::DebugFixPieces = true;
    DropOn(p[0], p[1]);
    EXPECT_TRUE(p[0]->IsAtHome());
    EXPECT_EQ(events.placed, debugBuild ? 0 : 1);
    EXPECT_EQ(Locked(p[0]), !debugBuild);
    // A piece hint does not lock either.
    bool traded = false;
    rules->UseHintPuzzles([&](bool t) { traded = t; });
    Frames(40);
    EXPECT_TRUE(traded);
    // In a release build the trade and the hint raise one event each; in a debug build the hint
    // still reports a trade but places nothing.
    EXPECT_EQ(events.placed, debugBuild ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Builds, DebugSwitch, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "debug" : "release";
                         });

} // namespace GameplayTests
