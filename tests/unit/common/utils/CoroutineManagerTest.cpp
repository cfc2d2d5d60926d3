/*
 * Checks how the coroutine manager numbers, counts and stops the routines it runs, and that one
 * instance at a time is current. Routines wait a set number of frames and then bump a counter, so
 * a test can tell finished from stopped by reading that counter after Frames. Ids start at 1 for a
 * new manager and are not handed out again.
 */
#include "common/utils/CoroutineManager.h"
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"

using Kestrim::Utils::CoroutineManager;

namespace {

class CoroutineManagerTest : public EngineTest {
protected:
    // With zero frames the loop never suspends, so the routine completes during its first run. The
    // result goes through a raw pointer, so the integer must outlive any routine that can still
    // resume.
    static Engine::Routine WaitFrames(int frames, int* done) {
        for (int i = 0; i < frames; ++i)
            co_await Engine::NextFrame{};
        ++*done;
    }
    static CoroutineManager* Create(const char* name = "CoroutineManager") {
        return Engine::GameObject::Create(name)->AddComponent<CoroutineManager>();
    }
};

TEST_F(CoroutineManagerTest, IdsCountUpAndFinishedRoutinesRemoveOnlyTheirEntry) {
    CoroutineManager* manager = Create();
    int done = 0;
    EXPECT_EQ(manager->StartCoroutine(WaitFrames(1, &done)), 1);
    EXPECT_EQ(manager->StartCoroutine(WaitFrames(5, &done)), 2);
    EXPECT_EQ(manager->CoroutineRunningCount(), 2);
    Frames(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(manager->CoroutineRunningCount(), 1);
    Frames(5);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(manager->CoroutineRunningCount(), 0);
}

TEST_F(CoroutineManagerTest, ARoutineThatEndsAtOnceLeavesNoEntry) {
    CoroutineManager* manager = Create();
    int done = 0;
    // The routine is over before StartCoroutine returns. An entry registered after that run would
    // never be removed, so the count must be zero here. The id is used up all the same.
    EXPECT_EQ(manager->StartCoroutine(WaitFrames(0, &done)), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(manager->CoroutineRunningCount(), 0);
}

TEST_F(CoroutineManagerTest, StoppingOneAllOrAnUnknownId) {
    CoroutineManager* manager = Create();
    int done = 0;
    int first = manager->StartCoroutine(WaitFrames(3, &done));
    manager->StartCoroutine(WaitFrames(3, &done));
    manager->StartCoroutine(WaitFrames(3, &done));
    // An id that was never given out is ignored and leaves the three running routines alone.
    manager->StopCoroutine(99);
    EXPECT_EQ(manager->CoroutineRunningCount(), 3);
    manager->StopCoroutine(first);
    EXPECT_EQ(manager->CoroutineRunningCount(), 2);
    manager->StopAllCoroutines();
    EXPECT_EQ(manager->CoroutineRunningCount(), 0);
    // More frames than the three each routine waits for, so one that was still alive would have
    // raised the counter.
    Frames(5);
    EXPECT_EQ(done, 0) << "stopped routines never finish";
    EXPECT_EQ(manager->StartCoroutine(WaitFrames(1, &done)), 4) << "the counter keeps counting";
}

TEST_F(CoroutineManagerTest, OneInstanceSurvivesSceneLoadsAndDuplicatesDestroyThemselves) {
    CoroutineManager* first = Create("First");
    EXPECT_EQ(CoroutineManager::instance(), first);
    EXPECT_TRUE(first->gameObject()->survivesSceneLoad());
    // A Ref turns false once its object is destroyed. A plain pointer would dangle after the next
    // statement, which is also why the component pointer returned there is not kept.
    Engine::Ref<Engine::GameObject> second = Engine::GameObject::Create("Second");
    second->AddComponent<CoroutineManager>();
    EXPECT_FALSE(second) << "a duplicate destroys its own view object";
    EXPECT_EQ(CoroutineManager::instance(), first);
    // Destroying the current instance must clear the static pointer, or later callers would get a
    // dead object.
    Engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(CoroutineManager::instance(), nullptr);
}

} // namespace
