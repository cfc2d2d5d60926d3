/*
 * Exercises the scene-object helpers and the loading of prefabs from asset bundles. The first
 * group builds small object trees, calls one helper and inspects the tree, usually a frame later.
 * The second points the streaming-assets path at a temporary folder holding a hand-written bundle,
 * runs the loading routines on a stand-by component and advances frames until they end. Loaded
 * bundles and the path are shared state, so that fixture unloads the bundles and restores the path
 * afterwards.
 */
#include "common/utils/GameExtensions.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/Application.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using Engine::GameObject;
using Kestrim::Utils::CommonUtils;
using Kestrim::Utils::GameExtensions;

namespace {

class GameExtensionsTest : public EngineTest {};

TEST_F(GameExtensionsTest, GridCellsFitTheViewportHeight) {
    GameObject* view = GameObject::Create("Viewport");
    view->transform().sizeDelta = {800, 1000};
    auto* grid = GameObject::Create("Grid", view)->AddComponent<Engine::UI::GridLayoutGroup>();
    grid->cellSize = {300, 100};
    grid->spacing = {10, 20};
    grid->padding.top = 30;
    grid->padding.bottom = 50;
    grid->constraintCount = 3;
    // The last argument works both ways: a zero size asks for a computed one, which is written
    // back, while a size already set is applied to the grid as it is.
    Engine::Vector2 cell{0, 0};
    GameExtensions::FitGridCellSizeByViewportHeight(view->transform(), *grid, cell);
    EXPECT_EQ(grid->cellSize, (Engine::Vector2{300, 300})); // (1000 - 20 - 30 - 50) / 3
    EXPECT_EQ(cell, grid->cellSize);
    Engine::Vector2 given{120, 140};
    GameExtensions::FitGridCellSizeByViewportHeight(view->transform(), *grid, given);
    EXPECT_EQ(grid->cellSize, given);
}

TEST_F(GameExtensionsTest, RemovingChildren) {
    GameObject* holder = GameObject::Create("Holder");
    // Ref handles report whether the object still exists. The checks come one frame after each
    // removal, so they hold even when destruction waits for the end of the frame.
    Engine::Ref<GameObject> a = GameObject::Create("A", holder);
    Engine::Ref<GameObject> b = GameObject::Create("B", holder);
    Engine::Ref<GameObject> stranger = GameObject::Create("Stranger");
    GameExtensions::RemoveChild(holder, stranger.get());
    Frames(1);
    EXPECT_TRUE(stranger) << "not a child: nothing is destroyed";
    GameExtensions::RemoveChild(holder, a.get());
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    GameExtensions::RemoveChildren(holder);
    Frames(1);
    EXPECT_FALSE(b);
    EXPECT_EQ(holder->childCount(), 0);
}

TEST_F(GameExtensionsTest, RemovingEveryObjectWithAComponentKind) {
    GameObject* holder = GameObject::Create("Holder");
    Engine::Ref<GameObject> plain = GameObject::Create("Plain", holder);
    Engine::Ref<GameObject> hidden = GameObject::Create("Hidden", holder);
    hidden->AddComponent<Engine::UI::CanvasGroup>();
    // Only the object carrying the component may go. It is made inactive because a search limited
    // to active objects would miss it.
    hidden->SetActive(false);
    GameExtensions::RemoveChildren<Engine::UI::CanvasGroup>(holder);
    Frames(1);
    EXPECT_TRUE(plain);
    EXPECT_FALSE(hidden) << "inactive objects are found too";
}

TEST_F(GameExtensionsTest, ReparentingAndVisibility) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().anchoredPosition = {100, 100};
    GameObject* child = GameObject::Create("Child");
    child->transform().anchoredPosition = {40, 40};
    child->transform().sizeDelta = {10, 10};
    // Taken before the move. The parent sits at an offset of 100, 100, so a child that merely kept
    // its local offset would jump in world space.
    const Engine::Vector3 world = child->transform().position();
    GameExtensions::AddChildWithoutMoving(parent, child);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_NEAR(child->transform().position().x, world.x, 1e-3);
    // With true, the child is placed at the new parent's anchor point and does not keep its place.
    GameExtensions::AddChild(GameObject::Create("Other"), child, true);
    EXPECT_EQ(child->transform().anchoredPosition, (Engine::Vector2{0, 0}));

    GameObject* box = GameObject::Create("Box");
    box->transform().sizeDelta = {100, 100};
    EXPECT_TRUE(GameExtensions::IsFullyVisibleFrom(box->transform())) << "centred on the canvas";
    // The box centre lies on the edge, so its two right corners are outside and its two left
    // corners inside. Two visible corners are enough to count as visible.
    box->transform().anchoredPosition = {Engine::Canvas::size().x / 2, 0}; // half off the right edge
    EXPECT_EQ(GameExtensions::CountCornersVisibleFrom(box->transform()), 2);
    EXPECT_TRUE(GameExtensions::IsVisibleFrom(box->transform()));
    box->transform().anchoredPosition = {Engine::Canvas::size().x * 2, 0};
    EXPECT_FALSE(GameExtensions::IsVisibleFrom(box->transform()));
}

class PrefabLoadingTest : public EngineTest {
protected:
    TestSupport::TempFolder data;
    // Read while the fixture is constructed, which is before SetUp replaces the path.
    std::string previous = Engine::Application::streamingAssetsPath();
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Application::SetStreamingAssetsPath(data.Path());
        // A bundle is a folder here, named popups. The file name is lower case although the tests
        // ask for WinPopup, so the lookup has to bridge the difference in case.
        TestSupport::TempFolder::Write(data.File("bundles/popups/assets/bundles/prefabs/winpopup.prefab"),
                                       R"({"name": "WinPopup", "children": [{"name": "Title"}]})");
    }
    void TearDown() override {
        // Bundles opened from the temporary folder are dropped while that folder still exists,
        // since the member holding it is destroyed only after TearDown.
        Engine::AssetBundle::UnloadAll();
        Engine::Application::SetStreamingAssetsPath(previous);
        EngineTest::TearDown();
    }
};

TEST_F(PrefabLoadingTest, LoadsAtOnceOrOverFrames) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        // Without this the second pass could be served by the bundle the first pass loaded.
        Engine::AssetBundle::UnloadAll();
        GameObject* runner = GameObject::Create("Runner");
        // Any component would do; it is only there to host the coroutine.
        auto* behaviour = runner->AddComponent<Engine::UI::CanvasGroup>();
        Engine::TemplatePtr loaded;
        int calls = 0;
        // The callback writes to locals of this loop pass, so the routine has to end within the
        // pass. The frames run below give it time to.
        behaviour->StartCoroutine(CommonUtils::LoadAssetBundlePrefab(
            "popups", "WinPopup",
            [&](Engine::TemplatePtr t) {
                loaded = t;
                ++calls;
            },
            async));
        if (!async) {
            EXPECT_EQ(calls, 1) << "the synchronous form calls back at once";
        }
        Frames(5);
        // Still one after the extra frames: neither form may call back twice.
        ASSERT_EQ(calls, 1);
        ASSERT_TRUE(loaded);
        GameObject* popup = loaded->Instantiate();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->Find("Title"));
    }
}

// A failed load is reported through the error log alone. Code that waits for the callback gets no
// signal, not even a null template.
TEST_F(PrefabLoadingTest, AMissingArchiveNeverCallsBack) {
    TestSupport::LogCapture log;
    auto* behaviour = GameObject::Create("Runner")->AddComponent<Engine::UI::CanvasGroup>();
    int calls = 0;
    behaviour->StartCoroutine(CommonUtils::LoadAssetBundlePrefab(
        "nothere", "x", [&](Engine::TemplatePtr) { ++calls; }, true));
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(log.errors.empty());
}

} // namespace

namespace {
// The name given to FreeBundle need only match part of an archive's name: screens releases
// screens_phone and leaves popups loaded.
TEST_F(PrefabLoadingTest, FreeBundleUnloadsMatchingArchivesOnly) {
    TestSupport::TempFolder::Write(data.File("bundles/screens_phone/x.txt"), "x");
    auto popups = Engine::AssetBundle::LoadFromFile("popups");
    auto screens = Engine::AssetBundle::LoadFromFile("screens_phone");
    ASSERT_TRUE(popups && screens);
    // The test gives up its own handles first, so what Loaded reports below does not depend on
    // them.
    popups.reset();
    screens.reset();
    auto* behaviour = GameObject::Create("Runner")->AddComponent<Engine::UI::CanvasGroup>();
    Engine::Coroutine c = behaviour->StartCoroutine(CommonUtils::FreeBundle("screens", false));
    // The archive is already released at this point, although the routine itself needs one more
    // frame to finish.
    EXPECT_TRUE(c.IsRunning()) << "waits a frame after releasing";
    EXPECT_FALSE(Engine::AssetBundle::Loaded("screens_phone"));
    EXPECT_TRUE(Engine::AssetBundle::Loaded("popups"));
    Frames(1);
    EXPECT_FALSE(c.IsRunning());
}
} // namespace
