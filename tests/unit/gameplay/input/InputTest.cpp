// Piece input: the detector's states and the global lock, the interpreter's grab offset, the
// second finger and the safety reset.
#include "support/FieldFixture.h"

#include "engine/core/Input.h"

namespace GameplayTests {

using Engine::UI::PointerEventData;

// The tests call a piece's touch detector directly, as the UI would, then read the piece's input
// state, the interpreter's touchedPiece and the move count. The callback given to the rules
// records each signalled piece in order, so repeated signals show up as repeated entries.
class InputTest : public FieldTest {
protected:
    std::vector<G::PuzzlePiece*> p;
    std::vector<G::PuzzlePiece*> signalled;
    void SetUp() override {
        FieldTest::SetUp();
        Start("square34");
        p = Pieces();
        rules->SetCallbacks([this](G::PuzzlePiece* piece) { signalled.push_back(piece); });
    }
    // World x and y serve unchanged as the pointer position, so an offset added to a pointer is
    // the same offset in the field.
    static PointerEventData At(Engine::Vector3 world, int pointer = 0) {
        PointerEventData e;
        e.pointerId = pointer;
        e.position = {world.x, world.y};
        return e;
    }
    G::PieceTouchDetector* Detector(G::PuzzlePiece* piece) { return piece->TouchDetector.get(); }
};

TEST_F(InputTest, ADragKeepsTheGrabOffsetAndADropTradesWithThePieceUnderIt) {
    G::PuzzlePiece* a = p[0];
    G::PuzzlePiece* b = nullptr;
    // Looks for another piece of the same shape, since a drop on a different shape would be
    // refused.
    for (auto* q : p)
        if (q != a && q->type == a->type) b = q;
    // The finger lands 12 right of and 8 below the piece's centre. Dragging it to the target plus
    // the same offset must put the centre exactly on the target; without the kept offset the piece
    // would land 12 and 8 away.
    const Engine::Vector3 grab = a->transform().position() + Engine::Vector3{12, -8, 0};
    auto down = At(grab);
    Detector(a)->OnPointerDown(down);
    EXPECT_EQ(a->CurrentInputState, G::PieceInputState::Pick);
    const Engine::Vector3 target = b->transform().position();
    auto drag = At(target + Engine::Vector3{12, -8, 0});
    Detector(a)->OnBeginDrag(drag);
    EXPECT_EQ(a->CurrentInputState, G::PieceInputState::Drag);
    EXPECT_NEAR(a->transform().position().x, target.x, 1e-3);
    EXPECT_NEAR(a->transform().position().y, target.y, 1e-3);
    Detector(a)->OnEndDrag(drag);
    EXPECT_EQ(a->CurrentInputState, G::PieceInputState::Drop);
    Detector(a)->OnPointerUp(drag);
    Frames(60);
    EXPECT_TRUE(G::SamePlace(a->PositionOnField, target));
    EXPECT_EQ(rules->movesCount, 1);
    // Signals follow down, drag and up; the end of a drag sends none.
    EXPECT_EQ(signalled, (std::vector<G::PuzzlePiece*>{a, a, a}));
    EXPECT_FALSE(scene.interpreter->touchedPiece);
}

TEST_F(InputTest, ASecondFingerCannotTakeASecondPiece) {
    const Engine::Vector3 aFrom = p[0]->transform().position(), bFrom = p[1]->transform().position();
    auto first = At(aFrom, 1), second = At(bFrom, 2);
    Detector(p[0])->OnPointerDown(first);
    Detector(p[1])->OnPointerDown(second);
    auto moveB = At(bFrom + Engine::Vector3{100, 0, 0}, 2);
    // The first finger holds p[0], so the second one's drag and release must neither move p[1] nor
    // count a move, nor end the first finger's hold, which the drag below shows.
    Detector(p[1])->OnDrag(moveB);
    Detector(p[1])->OnPointerUp(moveB);
    EXPECT_EQ(p[1]->transform().position(), bFrom);
    EXPECT_EQ(rules->movesCount, 0);
    auto moveA = At(aFrom + Engine::Vector3{50, 0, 0}, 1);
    Detector(p[0])->OnDrag(moveA);
    EXPECT_NEAR(p[0]->transform().position().x, aFrom.x + 50, 1e-3);
    EXPECT_EQ(scene.interpreter->touchedPiece.get(), p[0]);
}

TEST_F(InputTest, TheLockIgnoresEveryEventIncludingTheStateChange) {
    // LOCK is static and so holds for every detector at once.
    G::PieceTouchDetector::LOCK = true;
    auto e = At(p[0]->transform().position());
    Detector(p[0])->OnPointerDown(e);
    Detector(p[0])->OnDrag(e);
    Detector(p[0])->OnPointerClick(e);
    // Drop is also the resting state, so an ignored press leaves it in place of Pick.
    EXPECT_EQ(p[0]->CurrentInputState, G::PieceInputState::Drop);
    EXPECT_FALSE(scene.interpreter->touchedPiece);
    EXPECT_TRUE(signalled.empty());
    Frames(1);
    EXPECT_TRUE(Detector(p[0])->lockState);
}

TEST_F(InputTest, AClickOnlySignals) {
    auto e = At(p[2]->transform().position());
    Detector(p[2])->OnPointerClick(e);
    EXPECT_EQ(p[2]->CurrentInputState, G::PieceInputState::Click);
    EXPECT_EQ(signalled, std::vector<G::PuzzlePiece*>{p[2]});
    EXPECT_EQ(rules->movesCount, 0);
}

// With no finger down for two seconds the interpreter forgets the piece and releases the lock;
// frames with a finger down pause the countdown.
TEST_F(InputTest, TheSafetyResetFiresAfterTwoTouchFreeSeconds) {
    auto e = At(p[0]->transform().position());
    Detector(p[0])->OnPointerDown(e);
    G::PieceTouchDetector::LOCK = true;
    // Set by hand so that the frames below count from a full two seconds.
    scene.interpreter->timer = 2; // it has been counting since the field appeared
    Frames(60);                   // one second
    EXPECT_TRUE(scene.interpreter->touchedPiece);
    // The countdown watches the engine's pointers, not the detector call above, so a finger has to
    // be pushed there to pause it.
    Engine::Input::PushPointer({1, {10, 10}, Engine::PointerPhase::Down});
    Frames(90); // held down: paused
    EXPECT_TRUE(scene.interpreter->touchedPiece);
    Engine::Input::PushPointer({1, {10, 10}, Engine::PointerPhase::Up});
    // With the held frames left out, 60 + 55 = 115 frames have counted, just under the 120 of two
    // seconds; ten more pass it.
    Frames(55);
    EXPECT_TRUE(scene.interpreter->touchedPiece);
    Frames(10);
    EXPECT_FALSE(scene.interpreter->touchedPiece);
    EXPECT_FALSE(G::PieceTouchDetector::LOCK);
    // The reset starts the countdown again from two seconds, and only about five frames have run
    // since, so some 1.9 should be left.
    EXPECT_GT(scene.interpreter->timer, 1.8f);
}

} // namespace GameplayTests
