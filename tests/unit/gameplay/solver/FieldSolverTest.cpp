// The solver's moves checked against the drop decision without running a frame: on each generated
// layout the solver's trades are applied to the piece list the decision reads, until all are home.
#include "gameplay/solver/FieldSolver.h"
#include "support/FieldFixture.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace GameplayTests {

namespace {
// Lets piece `a` land on `b`'s place and `b` on `a`'s, as a finished trade leaves them.
void ApplyTrade(std::vector<G::DropCandidate>& pieces, const G::Solver::Trade& t) {
    std::swap(pieces[t.piece].onField, pieces[t.onto].onField);
    pieces[t.piece].at = pieces[t.piece].onField;
    pieces[t.onto].at = pieces[t.onto].onField;
}
// The candidates with the dragged piece let go on the centre of the piece it is dropped onto.
std::vector<G::DropCandidate> DroppedOn(std::vector<G::DropCandidate> pieces, const G::Solver::Trade& t) {
    pieces[t.piece].at = pieces[t.onto].at;
    return pieces;
}
} // namespace

class FieldSolverTest : public FieldTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FieldSolverTest, EveryTradeOfTheSolverIsATradeAndBringsAPieceHome) {
    Start(GetParam());
    const auto live = Pieces();
    std::vector<G::DropCandidate> pieces = G::DropCandidates(live);
    const size_t n = pieces.size();
    size_t trades = 0;
    while (const auto t = G::Solver::NextTrade(pieces)) {
        const Engine::Rect r = live[t->piece]->transform().rect();
        const G::DropDecision d = G::DecideDrop(DroppedOn(pieces, *t), t->piece, {r.width, r.height});
        ASSERT_EQ(d.move, G::DropMove::Trade) << GetParam() << ", trade " << trades;
        ASSERT_EQ(d.target, static_cast<int>(t->onto));
        ApplyTrade(pieces, *t);
        ASSERT_TRUE(pieces[t->piece].AtHome()) << "each trade brings the dragged piece home";
        ASSERT_LE(++trades, n);
    }
    for (const auto& p : pieces)
        EXPECT_TRUE(p.AtHome()) << GetParam();
}

TEST_P(FieldSolverTest, AWrongTradeIsATradeThatBringsNeitherHome) {
    Start(GetParam());
    const auto live = Pieces();
    std::vector<G::DropCandidate> pieces = G::DropCandidates(live);
    const auto t = G::Solver::WrongTrade(pieces);
    if (!t) GTEST_SKIP() << GetParam() << " has no shape with three free pieces";
    const Engine::Rect r = live[t->piece]->transform().rect();
    EXPECT_EQ(G::DecideDrop(DroppedOn(pieces, *t), t->piece, {r.width, r.height}).move, G::DropMove::Trade);
    ApplyTrade(pieces, *t);
    EXPECT_FALSE(pieces[t->piece].AtHome());
    EXPECT_FALSE(pieces[t->onto].AtHome());
}

// Every layout the game ships.
std::vector<std::string> Layouts() {
    std::vector<std::string> names;
    const auto doc = Engine::Resources::LoadJson("Gameplay/fields");
    if (doc && doc->contains("gameplayFields"))
        for (const auto& n : (*doc)["gameplayFields"])
            names.push_back(n.get<std::string>());
    return names;
}
INSTANTIATE_TEST_SUITE_P(Layouts, FieldSolverTest, ::testing::ValuesIn(Layouts()));

} // namespace GameplayTests
