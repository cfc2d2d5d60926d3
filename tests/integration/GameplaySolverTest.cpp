// Whole puzzles played through the real pointer path: the solver pushes raw pointer samples, the
// event system turns them into piece events, the rules trade and lock, on the headless back end.
#include "support/FieldFixture.h"

#include "app/CommandLine.h"
#include "app/DevField.h"
#include "app/DevPicture.h"
#include "app/Startup.h"
#include "engine/core/Input.h"
#include "engine/driver/Driver.h"
#include "engine/texture/ImageCodec.h"
#include "gameplay/solver/AutoPlayer.h"
#include "gameplay/solver/FieldSolver.h"
#include "support/LoopbackContent.h"

#include <sstream>

namespace GameplayTests {

class SolveTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // A small off-screen target: the drawing is real but cheap.
        Engine::Loop::SetBackend(Engine::Platform::CreateHeadless(270, 480));
    }
    // Lets the solver play until it is done; false when it runs out of frames.
    G::Solver::AutoPlayer* Play(int wrongMoves = 0, int frameLimit = 6000) {
        auto* player = scene.root->AddComponent<G::Solver::AutoPlayer>();
        player->rules = rules;
        player->wrongMoves = wrongMoves;
        // The input lock follows the rules' processing, as the gameplay screen keeps it.
        rules->OnGameProcessing.Add([](bool p) { G::PieceTouchDetector::LOCK = p; });
        for (int i = 0; i < frameLimit && !player->finished(); ++i)
            Frames(1);
        return player;
    }
};

class SolveFamilyTest : public SolveTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SolveFamilyTest, TheSolverWinsThroughPointerDrags) {
    Start(GetParam());
    auto* player = Play();
    EXPECT_FALSE(player->stuck);
    ASSERT_TRUE(rules->isGameWin) << GetParam();
    EXPECT_EQ(events.wins, 1);
    EXPECT_EQ(rules->GetProgressPercentage(), 100);
    for (auto* p : Pieces()) {
        EXPECT_TRUE(p->IsAtHome());
        EXPECT_FALSE(p->meshVisible());
        EXPECT_FALSE(p->hole->activeSelf());
    }
    // Every drag was a trade that placed at least one piece, and each counted as one move.
    EXPECT_EQ(rules->movesCount, player->dragsDone);
    EXPECT_LT(player->dragsDone, static_cast<int>(Pieces().size()));
}

INSTANTIATE_TEST_SUITE_P(Families, SolveFamilyTest,
                         ::testing::Values("square22", "square34", "circle34", "triangle33", "rectv33",
                                           "recth24", "hex34", "rhomb35", "para33", "trap35", "mix_tri_rect",
                                           "mix_grand"));

TEST_F(SolveTest, InALivesPuzzleEachWrongTradeCostsAHeart) {
    Start("square34", true);
    int heartsAfterEachMove = 0;
    rules->OnGameProcessing.Add([&](bool p) {
        if (!p) heartsAfterEachMove = rules->heartsCount;
    });
    auto* player = Play(2);
    ASSERT_TRUE(rules->isGameWin);
    EXPECT_EQ(rules->heartsCount, 1);
    EXPECT_EQ(heartsAfterEachMove, 1);
    EXPECT_EQ(rules->movesCount, player->dragsDone);
}

TEST_F(SolveTest, OnTheFirstLevelTwoDragsWin) {
    Kestrim::Pazzim::Core::Managers::PuzzlesManager::SetCurrentMaxMainLevel(0);
    Start("square22");
    auto* player = Play();
    ASSERT_TRUE(rules->isGameWin);
    EXPECT_EQ(player->dragsDone, 2);
}

// A second finger pressing another piece while the first drags does not take it.
TEST_F(SolveTest, ASecondFingerOnTheFieldIsIgnored) {
    Start("square34");
    auto* a = Pieces()[0];
    auto* b = Pieces()[1];
    const Engine::Vector3 bFrom = b->transform().position();
    const Engine::Vector2 aAt = G::Solver::WorldToScreen(a->transform().position());
    const Engine::Vector2 bAt = G::Solver::WorldToScreen(bFrom);
    Engine::Input::PushPointer({1, aAt, Engine::PointerPhase::Down});
    Frames(1);
    Engine::Input::PushPointer({2, bAt, Engine::PointerPhase::Down});
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        Engine::Input::PushPointer({1, aAt + Engine::Vector2{0, -10.f * i}, Engine::PointerPhase::Move});
        Engine::Input::PushPointer({2, bAt + Engine::Vector2{10.f * i, 0}, Engine::PointerPhase::Move});
        Frames(1);
    }
    EXPECT_EQ(b->transform().position(), bFrom);
    // Screen y grows downwards: the first finger moved up the field, and its piece with it.
    EXPECT_GT(a->transform().position().y, a->PositionOnField.y + 100)
        << "the first finger's piece follows it";
    Engine::Input::PushPointer({2, bAt, Engine::PointerPhase::Up});
    Engine::Input::PushPointer({1, aAt, Engine::PointerPhase::Up});
    Frames(40);
    EXPECT_EQ(rules->movesCount, 1);
}

// The driver's solver commands answer with the next drag and play the field to the win.
TEST_F(SolveTest, TheDriverCommandsSolveTheFieldOnScreen) {
    Start("triangle33");
    std::istringstream in(R"({"id":1,"cmd":"next_drag"}
{"id":2,"cmd":"solve"}
{"id":3,"cmd":"next_drag"}
)");
    std::ostringstream out;
    Engine::Driver::Run(in, out);
    std::istringstream answers(out.str());
    std::string line;
    std::vector<nlohmann::json> got;
    while (std::getline(answers, line))
        if (!line.empty()) got.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(got.size(), 3u) << out.str();
    EXPECT_TRUE(got[0]["ok"].get<bool>());
    EXPECT_EQ(got[0]["result"]["from"].size(), 2u);
    EXPECT_TRUE(got[1]["ok"].get<bool>()) << got[1].dump();
    EXPECT_TRUE(got[1]["result"]["won"].get<bool>());
    EXPECT_EQ(got[1]["result"]["moves"].get<int>(), rules->movesCount);
    EXPECT_FALSE(got[2]["ok"].get<bool>()) << "nothing is left to do after the win";
    EXPECT_TRUE(rules->isGameWin);
}

// The development entry, run in-process on the test's engine.
class DevFieldTest : public SolveTest {
protected:
    TestSupport::TempFolder folder;
    std::string good = folder.File("picture.png"), bad = folder.File("broken.jpg");

    void SetUp() override {
        SolveTest::SetUp();
        TestSupport::TempFolder::Write(good, Png(PositionPicture()));
        TestSupport::TempFolder::Write(bad, "not a picture");
    }
    static std::string Png(const Engine::TexturePtr& t) {
        const auto png = Engine::ImageCodec::EncodePng(t->width(), t->height(), Engine::TextureFormat::RGB24,
                                                       t->GetRawTextureData());
        return std::string(png.begin(), png.end());
    }
    static Kestrim::Pazzim::RunDescription Field(const std::string& layout, const std::string& picture) {
        Kestrim::Pazzim::RunDescription run;
        run.mode = Kestrim::Pazzim::RunDescription::Mode::Field;
        run.field.field = layout;
        run.field.picture = picture;
        run.field.autoplay = true;
        return run;
    }
    static int Start(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        return Kestrim::Pazzim::Start(
            Kestrim::Pazzim::ParseCommandLine(static_cast<int>(argv.size()), argv.data()));
    }
};

TEST_F(DevFieldTest, PlaysAPictureFileToTheWinAndRefusesABrokenOne) {
    EXPECT_EQ(Kestrim::Pazzim::RunDevField(Field("hex34", good)), 0);
    EXPECT_EQ(Kestrim::Pazzim::RunDevField(Field("hex34", bad)), 1);

    // The same through the command line; --field without --picture is a usage error.
    EXPECT_EQ(Start({"quiltra", "--headless", "--size", "270x480", "--user-data", folder.File("cli"),
                     "--field", "square22", "--picture", good, "--autoplay"}),
              0);
    EXPECT_EQ(Start({"quiltra", "--headless", "--user-data", folder.File("cli"), "--field", "square22"}), 2);
}

// The interpreter's two-second safety reset unlocks the field; the entry must still end the level.
TEST_F(DevFieldTest, ALivesPuzzleEndsAsFailedWhenTheHeartsAreGone) {
    auto run = Field("square34", good);
    run.field.lives = true;
    run.field.wrongMoves = 4; // one more than the hearts
    testing::internal::CaptureStdout();
    const int code = Kestrim::Pazzim::RunDevField(run);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 3);
    EXPECT_NE(out.find("square34: failed in "), std::string::npos) << out;
    EXPECT_NE(out.find("hearts 0"), std::string::npos) << out;
}

TEST_F(DevFieldTest, AnUnknownLayoutIsAnErrorThatListsTheLayouts) {
    testing::internal::CaptureStderr();
    const int code = Kestrim::Pazzim::RunDevField(Field("square99", good));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("there is no layout 'square99'"), std::string::npos) << err;
    EXPECT_NE(err.find("square34"), std::string::npos) << err;
    EXPECT_NE(err.find("mix_grand"), std::string::npos) << err;
}

// Two pictures with one file name, in two folders and at two addresses, stay two pictures.
TEST_F(DevFieldTest, PicturesThatShareAFileNameAreNotMixedUp) {
    TestSupport::LoopbackContent content;
    const std::string first = Png(PositionPicture(300, 400)), second = Png(PositionPicture(200, 100));
    TestSupport::TempFolder::Write(folder.File("a/picture.png"), first);
    TestSupport::TempFolder::Write(folder.File("b/picture.png"), second);
    content.Write("a/picture.png", first);
    content.Write("b/picture.png", second);
    ASSERT_TRUE(content.Start());
    const std::string sources[] = {folder.File("a/picture.png"), folder.File("b/picture.png"),
                                   content.Url("a/picture.png"), content.Url("b/picture.png")};
    const int widths[] = {300, 200, 300, 200};
    for (size_t i = 0; i < 4; ++i) {
        const Engine::TexturePtr t = Kestrim::Pazzim::LoadDevPicture(sources[i]);
        ASSERT_TRUE(t) << sources[i];
        EXPECT_EQ(t->width(), widths[i]) << sources[i];
    }
}

// Objects a locator must tell apart have names of their own.
TEST_F(DevFieldTest, TheHeartsHaveDistinctNamesForTheDriver) {
    auto run = Field("square34", good);
    run.field.lives = true;
    run.field.autoplay = false;
    run.driver = true;
    run.driverScript = folder.File("session.jsonl");
    TestSupport::TempFolder::Write(
        run.driverScript,
        R"({"id":1,"cmd":"wait_for","locator":"//HeartsGO/Heart2","state":"active","frames":300}
{"id":2,"cmd":"quit"}
)");
    testing::internal::CaptureStdout();
    Kestrim::Pazzim::RunDevField(run);
    const std::string out = testing::internal::GetCapturedStdout();
    const auto first = nlohmann::json::parse(out.substr(0, out.find('\n')));
    EXPECT_TRUE(first["ok"].get<bool>()) << out;
}

} // namespace GameplayTests
