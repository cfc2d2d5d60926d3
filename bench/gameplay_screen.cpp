// The gameplay screen as the game shows it (the UI root, the top bar, the screen's head-up
// display), headless at the phone window size:
// - BM_DragOnTheScreen: CPU time of a frame while a finger drags a piece across the largest layout
//   (rectv77, 49 pieces), median and 99th percentile.
// - BM_ShowToPieces: from the screen's ShowScreen() to the end of the first frame that draws the
//   pieces, for a main-line puzzle whose picture is in the image loader's disk cache (argument 1)
//   and for one downloaded from the loopback content server (argument 0): wall time, the main
//   thread's CPU time and the frames it took.
#include "ContentServer.h"
#include "FieldBench.h"
#include "app/RegisterGame.h"
#include "common/Constants.h"
#include "common/utils/DateTexts.h"
#include "content/UrlGenerator.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoader.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/Init.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "gameplay/solver/FieldSolver.h"
#include "platform/Backends.h"
#include "player/game/GameManager.h"
#include "ui/harness/UiHarness.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/screens/gameplay/GameplayScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {
using FieldBench::ThreadSeconds;
using Kestrim::Pazzim::Core::Managers::PuzzlesManager;
using Kestrim::Pazzim::UI::Screens::GameplayScreen;
namespace UI = Kestrim::Pazzim::UI;

using FieldBench::Report;

// The engine, the game and the UI root with the managers the screen uses.
std::optional<UI::Harness::Stage> Build() {
    Engine::Time::SetFixedStep(1.f / 60.f);
    Engine::Init(Engine::Platform::CreateHeadless(540, 960));
    Kestrim::Pazzim::RegisterGame();
    Engine::ProcessState::ResetAll();
    Engine::Time::SetFixedStep(1.f / 60.f);
    FieldBench::UseScratchPlayer();
    Engine::PlayerPrefs::SetString(Kestrim::Pazzim::Constants::Regage,
                                   Kestrim::Utils::FormatRegage(Engine::Clock::Now().AddDays(-3)));
    auto stage = UI::Harness::Build(false, "en");
    if (!stage) return stage;
    stage->ui->CloseSplash();
    Engine::GameObject::Create("GameManager")
        ->AddComponent<Kestrim::Pazzim::Core::Managers::GameManager>()
        ->Initialize();
    return stage;
}

GameplayScreen* Screen(const UI::Harness::Stage& stage) {
    return dynamic_cast<GameplayScreen*>(stage.navigation->GetCurScreen());
}

void TearDown() {
    Engine::ProcessState::ResetAll();
}

void BM_DragOnTheScreen(benchmark::State& state) {
    const auto stage = Build();
    if (!stage) return state.SkipWithError("no UI root");
    auto level = std::make_shared<Kestrim::Pazzim::Models::PuzzleItemModel>();
    level->uid = "bench_rectv77";
    level->difficulties = {"rectv77", "rectv77", "rectv77"};
    const Engine::TexturePtr picture = FieldBench::Picture();
    picture->Apply(false, true); // non-readable, as downloaded pictures are
    GameplayScreen::FixedLevel = {level, picture};
    stage->navigation->Goto(UI::GameplayState(false), "bench");
    for (int i = 0; i < 900; ++i) {
        Engine::Loop::Step();
        const GameplayScreen* screen = Screen(*stage);
        if (screen && screen->_gameRules->isGameStarted && !screen->iface->Preloader->activeSelf()) break;
    }
    GameplayScreen* screen = Screen(*stage);
    if (!screen || !screen->_gameRules->isGameStarted) return state.SkipWithError("the game did not start");

    // One finger on the middle piece, circling over the field.
    const auto pieces = screen->_gameRules->LivePieces();
    Kestrim::Pazzim::Gameplay::PuzzlePiece* dragged = pieces[pieces.size() / 2];
    const Engine::Vector2 centre =
        Kestrim::Pazzim::Gameplay::Solver::WorldToScreen(dragged->transform().position());
    FieldBench::TimeCirclingDrag(state, centre, [dragged] {
        return dragged->CurrentInputState == Kestrim::Pazzim::Gameplay::PieceInputState::Drag;
    });
    TearDown();
}
BENCHMARK(BM_DragOnTheScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_ShowToPieces(benchmark::State& state) {
    const bool cached = state.range(0) == 1;
    // The content built with the game, served over loopback.
    const std::string content = Kestrim::Pazzim::Support::UrlGenerator::DefaultBaseUrl().substr(7);
    QuiltraTools::ContentServer server(content);
    if (!server.Start()) return state.SkipWithError("the content server does not start");
    const auto stage = Build();
    if (!stage) return state.SkipWithError("no UI root");
    Kestrim::Pazzim::Support::UrlGenerator::SetBaseUrl(server.BaseUrl());
    auto* catalog = Engine::GameObject::Create("PuzzlesManager")->AddComponent<PuzzlesManager>();
    catalog->Initialize();
    catalog->LoadPuzzleDataSync();
    auto* loader = Engine::GameObject::Create("ImageLoader")
                       ->AddComponent<Kestrim::Pazzim::Core::Managers::ImageLoader>();
    PuzzlesManager::SetCurrentMaxMainLevel(3);
    PuzzlesManager::SetCurrentMainLevel(3);

    // The clock starts when the navigation shows the screen (ShowScreen follows at once); the
    // pieces are drawn at the end of the frame in which the field reports its last progress step
    // (arranged and sorted).
    using Clock = std::chrono::steady_clock;
    Clock::time_point shown{};
    double shownCpu = 0;
    bool arranged = false;
    stage->navigation->OnScreenStateChanged.Add([&] {
        for (UI::BaseScreen* s : stage->navigation->navScreens())
            if (auto* screen = dynamic_cast<GameplayScreen*>(s);
                screen && screen->gameObject()->activeSelf()) {
                shown = Clock::now();
                shownCpu = ThreadSeconds();
                auto report = screen->iface->SetPreloaderProgress;
                screen->iface->SetPreloaderProgress = [&arranged, report](float value) {
                    if (report) report(value);
                    arranged = arranged || value >= 1;
                };
            }
    });
    std::vector<double> wall, cpu, frames;
    for (auto _ : state) {
        state.PauseTiming();
        if (!cached) loader->Clear();
        // Off and back on: every visit is a fresh screen.
        stage->navigation->Goto(UI::MainScreensStates::LoadingScreenState, "bench");
        for (int i = 0;
             i < 60 && stage->navigation->CurrentState != UI::MainScreensStates::LoadingScreenState; ++i)
            Engine::Loop::Step();
        arranged = false;
        stage->navigation->Goto(UI::GameplayState(false), "bench");
        state.ResumeTiming();
        int count = 0;
        while (!arranged && count < 3000) {
            Engine::Loop::Step();
            ++count;
            if (!arranged) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        wall.push_back(std::chrono::duration<double>(Clock::now() - shown).count());
        cpu.push_back(ThreadSeconds() - shownCpu);
        frames.push_back(count);
        if (!arranged) return state.SkipWithError("the pieces were never drawn");
        // Leave the screen for the next visit once the game has started.
        for (int i = 0; i < 120 && !Screen(*stage)->_gameRules->isGameStarted; ++i)
            Engine::Loop::Step();
    }
    Report(state, wall, "wall_ms");
    Report(state, cpu, "cpu_ms");
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = frames[frames.size() / 2];
    Kestrim::Pazzim::Support::UrlGenerator::SetBaseUrl("");
    TearDown();
}
BENCHMARK(BM_ShowToPieces)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
