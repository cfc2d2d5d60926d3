// Engine frame cost: a frame with 2,000 view objects and 500 running tweens, and 10,000 live
// routines advanced by one frame. Headless back end, no drawing.
#include "engine/Init.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "platform/Backends.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {
struct Host : Behaviour {};

void Setup() {
    SceneManager::DestroyAll();
    Routines::Clear();
    Tweens::KillAll();
    Time::Reset();
    Time::SetFixedStep(1.f / 60.f);
    Init(Platform::CreateHeadless(540, 960));
}

// range(0): 1 draws through the headless back end (an empty 540 x 960 frame), 0 runs the frame
// with no back end, which is the engine's own share.
void BM_FrameWithObjectsAndTweens(benchmark::State& state) {
    Setup();
    if (state.range(0) == 0) Loop::SetBackend(nullptr);
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> objects;
    for (int i = 0; i < 2000; ++i) {
        GameObject* parent = objects.empty() || i % 10 == 0 ? root : objects[static_cast<size_t>(i - 1)];
        objects.push_back(GameObject::Create("O" + std::to_string(i), parent));
    }
    for (int i = 0; i < 500; ++i) {
        // Long, looping tweens so that 500 stay running for the whole measurement.
        Tweens::DOAnchorPos(objects[static_cast<size_t>(i * 4)], {100.f, 50.f}, 10.f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state)
        Loop::Step();
    state.counters["tweens"] = Tweens::ActiveCount();
    Setup();
}
BENCHMARK(BM_FrameWithObjectsAndTweens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

Routine Forever() {
    for (;;)
        co_await NextFrame{};
}

void BM_TenThousandRoutines(benchmark::State& state) {
    Setup();
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    for (int i = 0; i < 10000; ++i)
        host->StartCoroutine(Forever());
    for (auto _ : state) {
        Time::Advance(1.f / 60.f);
        Routines::ResumeUpdatePhase();
    }
    state.counters["routines"] = static_cast<double>(Routines::RunningCount());
    Setup();
}
BENCHMARK(BM_TenThousandRoutines)->Unit(benchmark::kMicrosecond);
} // namespace
