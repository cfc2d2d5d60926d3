// Field generation: layout lookup, progress, the shuffle, the first level, piece looks.
#include "support/FieldFixture.h"

#include "common/utils/CoroutineManager.h"
#include "engine/resources/Resources.h"
#include "gameplay/GameplayField.h"
#include "gameplay/PieceMesh.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace GameplayTests {

using Kestrim::Pazzim::Core::Managers::PuzzlesManager;

// The parameter is the name of the layout that Start loads.
class ShuffleTest : public FieldTest, public ::testing::WithParamInterface<std::string> {};

// Every piece of a shape with several pieces starts away from home, on the home of another piece
// of its own shape, and no two pieces share a place.
TEST_P(ShuffleTest, EveryShapeIsDeranged) {
    // Fixed seeds make each shuffle repeatable, so a failure can be reproduced from the layout
    // name and seed.
    for (uint32_t seed : {1u, 2u, 3u}) {
        G::SeedGameplayRandom(seed);
        Start(GetParam());
        // The counts must be complete before the pieces are checked, because a piece that is alone
        // in its shape is allowed to be at home.
        std::map<G::PieceType, int> perShape;
        for (auto* p : Pieces())
            ++perShape[p->type];
        std::set<std::pair<float, float>> taken;
        for (auto* p : Pieces()) {
            if (perShape[p->type] > 1) {
                EXPECT_FALSE(p->IsAtHome()) << GetParam() << " seed " << seed;
            }
            // Position is a piece's home and PositionOnField is where it stands now. The owner is
            // the piece whose home p occupies; for a piece at home that is p itself.
            G::PuzzlePiece* owner = nullptr;
            for (auto* q : Pieces())
                if (G::SamePlace(p->PositionOnField, q->Position)) owner = q;
            // Has to be an ASSERT, since owner is dereferenced next. Null would mean that the
            // piece stands on no home at all.
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(owner->type, p->type);
            // insert reports false when the same coordinates are already in the set, which would
            // mean two pieces on one place.
            EXPECT_TRUE(taken.insert({p->PositionOnField.x, p->PositionOnField.y}).second);
            EXPECT_TRUE(G::SamePlace(p->transform().position(), p->PositionOnField));
            EXPECT_EQ(p->Position.z, G::kPieceZ);
        }
        EXPECT_EQ(events.started, 1);
        EXPECT_EQ(progress.back(), 1.f);
        // The next seed builds a new scene in the same test, so the old one is taken down and the
        // records are emptied. Without that, the check for exactly one start would fail in the
        // second round.
        rules->ReleasePieces();
        Engine::Object::DestroyImmediate(scene.root);
        events = {};
        progress.clear();
    }
}

// Eleven layouts with three seeds each, 33 generated fields in all.
INSTANTIATE_TEST_SUITE_P(Families, ShuffleTest,
                         ::testing::Values("square34", "circle45", "triangle33", "rectv33", "recth24",
                                           "hex34", "rhomb35", "para33", "trap35", "mix_grand",
                                           "mix_rhomb_tiles"));

TEST_F(FieldTest, ProgressIsReportedEveryFifthPieceOfTwelve) {
    Start("square34");
    ASSERT_EQ(Pieces().size(), 12u);
    // 0.05 comes first, then 0.1 plus the finished share of 0.85: about 0.454 after 5 pieces and
    // 0.808 after 10. The twelfth piece is not a multiple of five and gives no report of its own;
    // the last value is the final 1.
    const std::vector<float> expected = {0.05f, 0.1f + 0.85f * 5 / 12, 0.1f + 0.85f * 10 / 12, 1.f};
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(progress[i], expected[i]);
}

TEST_F(FieldTest, GenerationSpreadsOverFramesAndStartsAfterHalfASecond) {
    // The scene is put together by hand here so that the test can count the frames between
    // StartGame and the start of play.
    scene = G::CreateFieldScene();
    rules = scene.rules;
    picture = PositionPicture();
    G::SetPicture(scene, picture);
    Kestrim::Pazzim::Models::PuzzleItemModel level;
    level.difficulties = {"circle68"}; // 48 pieces
    rules->StartGame(picture, level);
    int frames = 0;
    // The limit of 300 frames, 5 seconds, ends the loop if generation never finishes; the check
    // after it then fails.
    while (!rules->isGameStarted && frames < 300) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(rules->isGameStarted);
    EXPECT_GE(frames, 30); // 0.5 s at 60 frames a second, after the pieces
    EXPECT_TRUE(rules->CanExit());
}

TEST_F(FieldTest, MissingLayoutIsReportedOnceAndPlayedAsSquare34) {
    Start("no_such_layout");
    ASSERT_EQ(events.analytics.size(), 1u);
    EXPECT_EQ(events.analytics[0].first, "preset_error");
    EXPECT_EQ(events.analytics[0].second.at("preset_name"), "no_such_layout");
    // The field object bears the name of the layout really played, not the one asked for.
    EXPECT_EQ(rules->gamePlayField->gameObject()->name(), "square34");
    EXPECT_EQ(Pieces().size(), 12u);
}

TEST_F(FieldTest, FirstLevelTradesPiecesPairwiseAtZeroDepth) {
    // Must be set before Start, because generation reads it to choose between the fixed trades and
    // the shuffle.
    PuzzlesManager::SetCurrentMaxMainLevel(0);
    Start("square22");
    const auto p = Pieces();
    // partner[i] is the piece whose home piece i starts on: 0 and 1 are swapped, and so are 2 and
    // 3.
    const int partner[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(G::SamePlace(p[i]->PositionOnField, p[partner[i]]->Position));
        EXPECT_EQ(p[i]->PositionOnField.z, 0);
        EXPECT_EQ(p[i]->transform().position().z, 0);
        EXPECT_TRUE(p[i]->meshVisible());
    }
}

TEST_F(FieldTest, SquareTwoByTwoIsShuffledAfterTheFirstLevel) {
    // The same layout as in the first level test; only the level progress differs, and with it the
    // arrangement and the depth.
    PuzzlesManager::SetCurrentMaxMainLevel(1);
    Start("square22");
    for (auto* p : Pieces()) {
        EXPECT_FALSE(p->IsAtHome());
        EXPECT_EQ(p->PositionOnField.z, G::kPieceZ);
    }
}

TEST_F(FieldTest, SortingLeavesPiecesInReverseOrderBehindEverything) {
    Start("square34");
    const auto p = Pieces();
    Engine::GameObject* field = rules->gamePlayField->gameObject();
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i]->sortingOrder(), -100);
        // With 12 pieces, piece 0 has sibling index 11 and piece 11 has index 0.
        EXPECT_EQ(p[i]->gameObject()->GetSiblingIndex(), static_cast<int>(p.size() - 1 - i));
    }
    // The masks come after the pieces in the field; each hides its piece's home place.
    for (auto* piece : p) {
        // The hole is dereferenced in the checks that follow, so a missing one ends the test here.
        ASSERT_TRUE(piece->hole);
        EXPECT_EQ(piece->hole->parent(), field);
        EXPECT_EQ(piece->hole->name(), "mask_" + piece->name());
        EXPECT_TRUE(piece->hole->activeSelf());
        EXPECT_TRUE(G::SamePlace(piece->hole->transform().position(), piece->Position));
    }
}

// The look of a piece is its own part of the picture inside its shape, outlined and in relief.
TEST_F(FieldTest, PieceLookShowsItsPartOfThePictureInsideItsShape) {
    Start("circle34");
    for (auto* p : Pieces()) {
        auto* mesh = p->PieceMeshRenderer.get();
        ASSERT_NE(mesh, nullptr);
        const Engine::TexturePtr& look = mesh->look();
        ASSERT_TRUE(look);
        const auto& t = p->transform();
        const Engine::Color32 centre = look->GetPixel(look->width() / 2, look->height() / 2);
        // The middle of the anchors is the piece's centre as a fraction of the field. The test
        // picture stores that position in its colours, red for u and green for v, so anchors of
        // 0.25 and 0.5 would give u = 0.375 and a red of about 96.
        const float u = (t.anchorMin.x + t.anchorMax.x) / 2, v = (t.anchorMin.y + t.anchorMax.y) / 2;
        EXPECT_NEAR(centre.r, u * 255, 4) << p->name();
        EXPECT_NEAR(centre.g, v * 255, 4) << p->name();
        EXPECT_EQ(centre.a, 255);
        EXPECT_EQ(look->GetPixel(0, 0).a, 0) << "the corner lies outside the circle";
    }
}

// A piece's look has a light outline at its edge and is recomposed flat when it locks.
TEST_F(FieldTest, OutlineAndReliefGoAwayWhenAPieceLocks) {
    Start("square34");
    auto* p = Pieces()[0];
    auto* mesh = p->PieceMeshRenderer.get();
    // A copy of the pointer, so the look from before the lock stays at hand; after the lock the
    // mesh is asked for its look again.
    const Engine::TexturePtr look = mesh->look();
    const int y = look->height() / 2;
    int x = 0;
    // Walks in from the left along the middle row to the first nearly opaque pixel, which is the
    // edge of the shape.
    while (x < look->width() && look->GetPixel(x, y).a < 200)
        ++x;
    const Engine::Color32 edge = look->GetPixel(x, y);
    EXPECT_GT(edge.b, 200) << "the outline is light; the picture's blue is 128 everywhere";
    p->LockTouches();
    EXPECT_FALSE(p->meshVisible());
    EXPECT_FALSE(p->hole->activeSelf());
    EXPECT_EQ(p->MaterialPropBlock.GetFloat("_ReliefDisabled"), 1);
    // The fallback of -1 tells a property that was never set from one that was set to 0.
    EXPECT_EQ(p->MaterialPropBlock.GetFloat("_OutlineDistance", -1), 0);
    // One pixel inside the edge found before the lock, where only the picture's own blue of 128
    // should be left.
    EXPECT_NEAR(mesh->look()->GetPixel(x + 1, y).b, 128, 3) << "no outline and no relief once locked";
}

// A temporary data folder with the shape atlas and a layout made for the test.
class CustomLayoutTest : public FieldTest {
protected:
    TestSupport::TempFolder data;
    std::string previous;
    // Builds the folder while the real assets path is still in force, since square22 and square34
    // are loaded through it. The path is switched as the last step.
    void SetUp() override {
        FieldTest::SetUp();
        previous = Engine::Application::streamingAssetsPath();
        namespace fs = std::filesystem;
        fs::create_directories(data.Path() + "/Resources");
        // The layouts refer to sprites by path, so the sprites must exist under the new folder
        // too.
        fs::copy(previous + "/Resources/Sprites", data.Path() + "/Resources/Sprites",
                 fs::copy_options::recursive);
        auto square22 = Engine::Resources::LoadJson("Gameplay/square22");
        ASSERT_TRUE(square22);
        // Three squares and one circle: the circle is alone in its shape.
        auto& last = (*square22)["children"][3]["components"];
        // Only the fourth piece is changed. "type" names the kind of component, while "Type" is
        // the shape of the piece; the sprite is changed along with the shape.
        for (auto& c : last) {
            if (c["type"] == "PuzzlePiece") c["Type"] = "Circle";
            if (c["type"] == "Image") c["sprite"] = "Sprites/shapes#Circle";
        }
        (*square22)["name"] = "lonely_circle";
        TestSupport::TempFolder::Write(data.File("Resources/Gameplay/lonely_circle.json"), square22->dump());
        // The fallback layout has to be in this folder as well, because the broken layout is
        // replaced by it.
        TestSupport::TempFolder::Write(data.File("Resources/Gameplay/square34.json"),
                                       Engine::Resources::LoadText("Gameplay/square34").value_or(""));
        // The text breaks off inside the array, so the file exists but cannot be parsed.
        TestSupport::TempFolder::Write(data.File("Resources/Gameplay/broken.json"),
                                       R"({"name": "broken", "children": [)");
        TestSupport::TempFolder::Write(data.File("Resources/Gameplay/fields.json"),
                                       R"({"gameplayFields":["lonely_circle","square34","broken"]})");
        Engine::Application::SetStreamingAssetsPath(data.Path());
    }
    void TearDown() override {
        // The path outlives the single test, so it is put back for the tests that follow.
        Engine::Application::SetStreamingAssetsPath(previous);
        FieldTest::TearDown();
    }
};

TEST_F(CustomLayoutTest, TheOnlyPieceOfAShapeIsLockedAtGenerationAndCountsAsPlaced) {
    Start("lonely_circle");
    const auto p = Pieces();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[3]->type, G::PieceType::Circle);
    // With no other circle to trade with, the piece cannot be moved off its home, so it is locked
    // at once: mesh hidden and hole switched off.
    EXPECT_TRUE(p[3]->IsAtHome());
    EXPECT_FALSE(p[3]->meshVisible());
    EXPECT_FALSE(p[3]->hole->activeSelf());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(p[i]->IsAtHome());
    EXPECT_EQ(rules->GetPiecesOnRightPlacesCount(), 1);
    // One of four pieces is in place, hence 25.
    EXPECT_EQ(rules->GetProgressPercentage(), 25);
}

TEST_F(CustomLayoutTest, ABrokenLayoutIsPlayedAsTheFallbackLayout) {
    Start("broken");
    // A listed layout that cannot be parsed ends in the same fallback as an unknown name, but
    // without the analytics event.
    EXPECT_EQ(rules->gamePlayField->gameObject()->name(), "square34");
    EXPECT_EQ(Pieces().size(), 12u);
    EXPECT_TRUE(events.analytics.empty()) << "the name is known: no preset error";
}

TEST_F(FieldTest, ReleaseKeepsOnlyTheBundledFirstLevelPicture) {
    for (const char* name : {"firstLevel", "level7"}) {
        Start("square22");
        // The name is set after Start and before Release, which is the call that looks at it to
        // decide whether the picture is destroyed.
        picture->name = name;
        rules->Release();
        EXPECT_FALSE(rules->isGameStarted);
        EXPECT_FALSE(rules->texture);
        // The test's own pointer keeps the picture object reachable, so its state can still be
        // asked after the rules have let go of it.
        EXPECT_EQ(picture->destroyed(), std::string(name) != "firstLevel") << name;
        // Release ends the game and drops the texture; the pieces and the field go only with this
        // second call.
        rules->ReleasePieces();
        EXPECT_TRUE(rules->pieces.empty());
        EXPECT_FALSE(rules->gamePlayField);
    }
}

} // namespace GameplayTests

namespace GameplayTests {

// Generation runs on the shared routine runner: switching the screen's object off does not stop it.
TEST_F(FieldTest, GenerationOutlivesTheScreensOwnRoutines) {
    Engine::GameObject* runnerObject = Engine::GameObject::Create("CoroutineManager");
    // The runner is created and given a frame before StartGame, so that generation can find it.
    auto* runner = runnerObject->AddComponent<Kestrim::Utils::CoroutineManager>();
    Frames(1);
    scene = G::CreateFieldScene();
    rules = scene.rules;
    picture = PositionPicture();
    G::SetPicture(scene, picture);
    Kestrim::Pazzim::Models::PuzzleItemModel level;
    level.difficulties = {"square34"};
    rules->StartGame(picture, level);
    // One running routine on the shared runner shows that generation was started there and not on
    // the rules object.
    EXPECT_EQ(runner->CoroutineRunningCount(), 1);
    rules->SetEnabled(false);
    // One second at 60 frames a second, enough for 12 pieces and the half second before the start.
    Frames(60);
    EXPECT_TRUE(rules->isGameStarted);
    EXPECT_EQ(Pieces().size(), 12u);
}

} // namespace GameplayTests

namespace GameplayTests {

// Releasing the field while it is still being built ends the generation quietly.
TEST_F(FieldTest, ReleasingDuringGenerationStopsIt) {
    scene = G::CreateFieldScene();
    rules = scene.rules;
    // The scene is not made by Start here, so the test subscribes to the start event itself.
    rules->OnGameStarted.Add([this](bool) { ++events.started; });
    picture = PositionPicture();
    G::SetPicture(scene, picture);
    Kestrim::Pazzim::Models::PuzzleItemModel level;
    // A layout of 48 pieces, large enough that generation is still running after two frames.
    level.difficulties = {"circle68"};
    rules->StartGame(picture, level);
    Frames(2);
    // Guards the premise of the test: if the game had already started, the release would not
    // interrupt anything.
    ASSERT_FALSE(rules->isGameStarted);
    rules->ReleasePieces();
    // Long enough for a surviving routine to get past the half second delay and report a start,
    // which the checks below would catch.
    Frames(60);
    EXPECT_FALSE(rules->isGameStarted);
    EXPECT_EQ(events.started, 0);
    EXPECT_TRUE(rules->pieces.empty());
}

} // namespace GameplayTests
