// Single-instance managers: the first instance registers itself and survives scene loads, a later
// duplicate (the same scene loaded again) destroys its own object before any of its hooks run, and
// the class-wide instance reads null once its object is gone or the process state is reset.
#include "common/utils/SingletonBehaviour.h"
#include "support/EngineFixture.h"

#include <algorithm>

namespace {
using Engine::GameObject;
using Engine::SceneManager;

struct Counts {
    int awake = 0, destroyed = 0, started = 0;
};
Counts counts;

class TestManager : public Kestrim::Utils::SingletonBehaviour<TestManager> {
protected:
    void OnInstanceAwake() override { ++counts.awake; }
    void OnInstanceDestroy() override { ++counts.destroyed; }
    void Start() override { ++counts.started; }
};

class SingletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        counts = {};
        // The main scene holds the manager inside a folder object, as a scene template would.
        SceneManager::Register(1, [] {
            GameObject* managers = GameObject::Create("Managers");
            GameObject::Create("TestManager", managers)->AddComponent<TestManager>();
        });
        SceneManager::Register(2, [] { GameObject::Create("Quit"); });
    }
};

TEST_F(SingletonTest, TheFirstRegistersAndSurvivesALaterDuplicateRemovesItself) {
    SceneManager::LoadScene(1); // at the next frame
    Frames(1);
    TestManager* first = TestManager::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsInstance());
    EXPECT_EQ(first->gameObject()->parent(), nullptr) << "a surviving manager is a root of its own";

    SceneManager::LoadScene(2);
    Frames(1);
    EXPECT_EQ(TestManager::instance(), first) << "it survives the scene load";
    EXPECT_EQ(SceneManager::FindRoot("Managers"), nullptr);

    SceneManager::LoadScene(1); // the main scene again: its manager is a duplicate
    Frames(1);
    EXPECT_EQ(TestManager::instance(), first);
    const auto& roots = SceneManager::roots();
    EXPECT_EQ(
        std::count_if(roots.begin(), roots.end(), [](const auto& r) { return r->name() == "TestManager"; }),
        1)
        << "the duplicate's object is gone";
    EXPECT_EQ(counts.awake, 1) << "the duplicate's own waking never ran";
    EXPECT_EQ(counts.destroyed, 0);
    EXPECT_EQ(counts.started, 1);
}

TEST_F(SingletonTest, DestroyingTheInstanceOrResettingTheProcessClearsIt) {
    SceneManager::LoadScene(1);
    Frames(1);
    ASSERT_NE(TestManager::instance(), nullptr);
    Engine::Object::DestroyImmediate(TestManager::instance()->gameObject());
    EXPECT_EQ(TestManager::instance(), nullptr);
    EXPECT_EQ(counts.destroyed, 1);

    SceneManager::LoadScene(1); // a new first instance may register after that
    Frames(1);
    ASSERT_NE(TestManager::instance(), nullptr);
    Engine::ProcessState::ResetAll();
    EXPECT_EQ(TestManager::instance(), nullptr);
    EXPECT_EQ(counts.destroyed, 2);
}
} // namespace
