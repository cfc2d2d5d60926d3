// The one list of process-wide state: its order, a name listed twice, and the engine's own entries
// putting the engine back the way a fresh process starts.
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {
struct Host : Behaviour {};

// Suspends once per frame and never finishes, so the running count can drop to zero only if
// something outside stops the routine.
Routine Forever() {
    for (;;)
        co_await NextFrame{};
}

TEST(ProcessStateList, KeepsTheOrderAndARepeatedNameKeepsItsPlaceWithTheNewReset) {
    std::vector<std::string> log;
    ProcessState::Add("test: first", [&] { log.push_back("first (old)"); });
    ProcessState::Add("test: second", [&] { log.push_back("second"); });
    ProcessState::Add("test: first", [&] { log.push_back("first"); });
    ProcessState::ResetAll();
    // The second Add under "test: first" swapped the reset but kept the position: "first (old)" is
    // never logged, and "first" still comes before "second".
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    const auto names = ProcessState::Names();
    const auto first = std::find(names.begin(), names.end(), "test: first");
    ASSERT_NE(first, names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "test: first"), 1);
    // The ASSERT_NE above keeps this from stepping past end(). The entry right after the first
    // must be the second, so re-adding the name did not move it behind.
    EXPECT_EQ(*(first + 1), "test: second");
    // Later tests of this program reset these too; they must not see this test's log.
    ProcessState::Add("test: first", {});
    ProcessState::Add("test: second", {});
}

class ProcessStateReset : public EngineTest {};

TEST_F(ProcessStateReset, PutsTheEngineBackAsAFreshProcessHasIt) {
    GameObject* survivor = GameObject::Create("Survivor");
    survivor->DontDestroyOnLoad();
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    host->StartCoroutine(Forever());
    Tweens::DOMove(survivor, {10, 10, 0}, 5);
    // Three frames move frameCount off zero, so the later check for 0 has something to undo.
    Frames(3);
    Clock::SetNow(DateTime(2001, 2, 3, 4, 5, 6, 0, DateTimeKind::Local));
    UI::EventSystem::current().enabled = false;
    UI::EventSystem::current().pixelDragThreshold = 99;
    Application::Quit();
    // Proves that there is a routine and a tween to clear; without these two checks the zero
    // counts after the reset would pass even if it did nothing.
    ASSERT_EQ(Routines::RunningCount(), 1u);
    ASSERT_EQ(Tweens::ActiveCount(), 1);

    ProcessState::ResetAll();

    EXPECT_TRUE(SceneManager::roots().empty()) << "objects marked to survive go too";
    EXPECT_EQ(Routines::RunningCount(), 0u);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_NE(Clock::Now().Year(), 2001) << "the clock runs on the system time again";
    EXPECT_TRUE(UI::EventSystem::current().enabled);
    // The threshold was set to 99 above, so this holds only if the reset restored the default.
    EXPECT_EQ(UI::EventSystem::current().pixelDragThreshold, UI::EventSystem::kDefaultDragThreshold);
    EXPECT_FALSE(Application::QuitRequested());
}
} // namespace
