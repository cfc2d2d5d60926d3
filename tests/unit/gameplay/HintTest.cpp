// The piece hint and the save request.
#include "support/FieldFixture.h"

namespace GameplayTests {

// A hint is asked for through UseHintPuzzles and answers through a callback, so these tests run
// frames before they read the result, the events and the pieces. Saving is checked before a field
// starts, during play and after the win.
TEST_F(FieldTest, AHintLocksOnePieceWithOnePlacedEventAndIsNoMove) {
    Start("square34");
    std::vector<bool> results;
    int processingTrue = 0;
    rules->OnGameProcessing.Add([&](bool p) { processingTrue += p; });
    rules->UseHintPuzzles([&](bool traded) { results.push_back(traded); });
    // Adding the bool counts only the true reports, and no frame has run yet, so the lock must
    // come from within the call.
    EXPECT_EQ(processingTrue, 1) << "input is locked while the hint runs";
    Frames(40);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(events.placed, 1);
    // One trade can bring two pieces home while it raises a single placed event.
    EXPECT_GE(rules->GetPiecesOnRightPlacesCount(), 1);
    EXPECT_EQ(rules->movesCount, 0);
    for (auto* p : Pieces())
        if (p->IsAtHome()) {
            EXPECT_FALSE(p->meshVisible());
            EXPECT_FALSE(p->hole->activeSelf());
        }
}

TEST_F(FieldTest, HintsPlayTheFieldToTheWinAndThenFindNothingToDo) {
    Start("square34");
    std::vector<std::string> order;
    rules->OnGameWin.Add([&] { order.push_back("win"); });
    // Twelve pieces need at most twelve hints if each places one; the bound ends the loop if they
    // stop doing so.
    for (int i = 0; i < 12 && !rules->isGameWin; ++i) {
        rules->UseHintPuzzles([&](bool traded) { order.push_back(traded ? "hint" : "none"); });
        Frames(40);
    }
    ASSERT_TRUE(rules->isGameWin);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], "win") << "the win comes before the hint's result";
    EXPECT_EQ(events.wins, 1);
    EXPECT_FALSE(rules->SaveGame(false)) << "a won game is not saved";
    rules->UseHintPuzzles([&](bool traded) { order.push_back(traded ? "hint" : "none"); });
    // No frame runs after the request, so a won field must answer within the call.
    EXPECT_EQ(order.back(), "none");
}

TEST_F(FieldTest, SavingReportsWhetherThereIsAGameToSave) {
    scene = G::CreateFieldScene();
    EXPECT_FALSE(scene.rules->SaveGame(false)) << "no pieces yet";
    Start("square22");
    EXPECT_TRUE(rules->SaveGame(true));
    EXPECT_EQ(rules->savedProgress, 0);
    EXPECT_FALSE(rules->isSaving);
}

} // namespace GameplayTests
