// Frame time while a piece is dragged across the largest layout (rectv77, 49 pieces) in the
// headless back end at the phone window size: pointer samples go through the event system to the
// rules every frame, and the frame is drawn. Reports the median and 99th percentile CPU time, also
// drawn in full every frame, without any drawing, and the frame of the picture alone for comparison.
#include "FieldBench.h"
#include "app/RegisterGame.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/Init.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "gameplay/FieldScene.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/solver/FieldSolver.h"
#include "platform/Backends.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
namespace G = Kestrim::Pazzim::Gameplay;
using FieldBench::Picture;
using FieldBench::ThreadSeconds;

void Report(benchmark::State& state, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1e3;
}

void BM_DragOnLargestLayout(benchmark::State& state) {
    Engine::Time::SetFixedStep(1.f / 60.f);
    // Argument 1: drawn in the headless back end; 2: drawn in full every frame (no static layer, as
    // every animated screen is); 0: no back end (the game's own work per frame).
    Engine::Init(state.range(0) ? Engine::Platform::CreateHeadless(540, 960) : nullptr);
    Engine::Render::Renderer::SetStaticLayerEnabled(state.range(0) != 2);
    Kestrim::Pazzim::RegisterGame();
    FieldBench::UseScratchPlayer();
    const Engine::TexturePtr picture = Picture();

    G::FieldScene scene = G::CreateFieldScene(40);
    G::SetPicture(scene, picture);
    Kestrim::Pazzim::Models::PuzzleItemModel level;
    level.difficulties = {"rectv77"};
    scene.rules->StartGame(picture, level);
    for (int i = 0; i < 600 && !scene.rules->isGameStarted; ++i)
        Engine::Loop::Step();

    // One finger on the middle piece, circling over the field.
    const auto pieces = scene.rules->LivePieces();
    const Engine::Vector2 centre =
        G::Solver::WorldToScreen(pieces[pieces.size() / 2]->transform().position());
    Engine::Input::PushPointer({1, centre, Engine::PointerPhase::Down});
    Engine::Loop::Step();
    std::vector<double> times;
    int frame = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(frame++) * 0.05f;
        Engine::Input::PushPointer(
            {1, centre + Engine::Vector2{std::cos(a) * 150, std::sin(a) * 200}, Engine::PointerPhase::Move});
        const double start = ThreadSeconds();
        Engine::Loop::Step();
        const double t = ThreadSeconds() - start;
        times.push_back(t);
        state.SetIterationTime(t);
    }
    Report(state, times);
    state.counters["dragging"] = pieces[pieces.size() / 2]->CurrentInputState == G::PieceInputState::Drag;
    Engine::Input::PushPointer({1, centre, Engine::PointerPhase::Up});
    Engine::Loop::Step();
    Engine::Routines::Clear();
    Engine::Tweens::KillAll();
    Engine::SceneManager::DestroyAll();
    Engine::Render::Renderer::SetStaticLayerEnabled(true);
}
BENCHMARK(BM_DragOnLargestLayout)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

// The floor for comparison: the same scene with only the picture drawn, no field.
void BM_PictureOnlyFrame(benchmark::State& state) {
    Engine::Time::SetFixedStep(1.f / 60.f);
    Engine::Init(Engine::Platform::CreateHeadless(540, 960));
    Kestrim::Pazzim::RegisterGame();
    G::FieldScene scene = G::CreateFieldScene(40);
    G::SetPicture(scene, Picture());
    std::vector<double> times;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        Engine::Loop::Step();
        times.push_back(ThreadSeconds() - start);
        state.SetIterationTime(times.back());
    }
    Report(state, times);
    Engine::SceneManager::DestroyAll();
}
BENCHMARK(BM_PictureOnlyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
