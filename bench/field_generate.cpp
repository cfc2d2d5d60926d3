// Generation of the largest layout (rectv77, 49 pieces): the CPU time of the frames that build
// the field (layout, piece looks, masks, shuffle), without the half-second wait that follows.
// No back end, so the canvas is at its reference size and the looks at full resolution.
#include "FieldBench.h"
#include "app/RegisterGame.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/Init.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "gameplay/FieldScene.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/StandardGameRules.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
namespace G = Kestrim::Pazzim::Gameplay;
using FieldBench::Picture;
using FieldBench::ThreadSeconds;

void BM_GenerateLargestLayout(benchmark::State& state) {
    Engine::Time::SetFixedStep(1.f / 60.f);
    Engine::Init(nullptr);
    Kestrim::Pazzim::RegisterGame();
    FieldBench::UseScratchPlayer();
    const Engine::TexturePtr picture = Picture();
    Kestrim::Pazzim::Models::PuzzleItemModel level;
    level.difficulties = {"rectv77"};
    int frames = 0;
    for (auto _ : state) {
        G::FieldScene scene = G::CreateFieldScene();
        G::SetPicture(scene, picture);
        bool built = false;
        scene.iface->SetPreloaderProgress = [&](float p) { built = p >= 1; };
        const double start = ThreadSeconds();
        scene.rules->StartGame(picture, level);
        frames = 0;
        while (!built && frames < 1000) {
            Engine::Loop::Step();
            ++frames;
        }
        state.SetIterationTime(ThreadSeconds() - start);
        if (!built) state.SkipWithError("the field was not built");
        Engine::Routines::Clear();
        Engine::Tweens::KillAll();
        Engine::SceneManager::DestroyAll();
        Engine::Loop::Step();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_GenerateLargestLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
