// What the standings cost: the tournaments popup (the shipped template) rebuilding its rows from
// the in-game tournament service, as its refresh does, for a group of 15 and of 50 players; and a
// whole headless frame (540 x 960) with the standings open while the list scrolls, which moves the
// pinned rows; and the achievements popup building its rows (the shipped definitions).
#include "app/RegisterGame.h"
#include "engine/Init.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/Backends.h"
#include "player/achievements/AchievementsManager.h"
#include "player/tournaments/LocalTournamentService.h"
#include "player/tournaments/TournamentCommands.h"
#include "ui/harness/UiHarness.h"
#include "ui/popups/achievements/AchievementsPopup.h"
#include "ui/popups/tournaments/TournamentsPopup.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Kestrim::Pazzim;

UI::Harness::Stage& Setup() {
    Engine::Debug::SetQuiet(true);
    Engine::Init(Engine::Platform::CreateHeadless(540, 960));
    RegisterGame();
    Engine::ProcessState::ResetAll();
    static UI::Harness::Stage stage;
    stage = *UI::Harness::Build(false, "en");
    stage.ui->CloseSplash();
    return stage;
}

template <class Popup> Popup* Open(UI::Harness::Stage& stage, UI::PopupTypes type) {
    stage.popups->AddPopup(type, [](UI::BasePopup* popup) { popup->Show(); });
    for (int i = 0; i < 60 && !stage.popups->IsPopupAdded(type); ++i)
        Engine::Loop::Step();
    for (int i = 0; i < 30; ++i) // the opening motion and the first refresh
        Engine::Loop::Step();
    for (UI::BasePopup* popup : stage.popups->CachedPopups())
        if (auto* typed = dynamic_cast<Popup*>(popup)) return typed;
    return nullptr;
}

UI::Popups::TournamentsPopup* Standings(UI::Harness::Stage& stage, int players) {
    Tamrook::Tournaments::LocalTournamentService::Group group;
    group.players = players;
    group.place = players / 2;
    Tamrook::Tournaments::UseLocalTournament(Tamrook::Tournaments::LocalTournamentService::MakeRecord(group));
    return Open<UI::Popups::TournamentsPopup>(stage, UI::PopupTypes::TournamentsPopup);
}

void BM_StandingsRebuilt(benchmark::State& state) {
    UI::Harness::Stage& stage = Setup();
    UI::Popups::TournamentsPopup* popup = Standings(stage, static_cast<int>(state.range(0)));
    if (!popup) return state.SkipWithError("the standings did not open");
    for (auto _ : state) {
        popup->UpdateData(); // the service answers at once: the rows are destroyed and built again
        state.PauseTiming();
        Engine::Loop::Step(); // the old rows go at the end of the frame
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(popup->tournamentsPlayersChildren.size());
}
BENCHMARK(BM_StandingsRebuilt)->Arg(15)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_FrameWithStandingsScrolling(benchmark::State& state) {
    UI::Harness::Stage& stage = Setup();
    UI::Popups::TournamentsPopup* popup = Standings(stage, 50);
    if (!popup || !popup->scroll) return state.SkipWithError("the standings did not open");
    int frame = 0;
    for (auto _ : state) {
        // Up and down the whole list over two seconds: the pinned rows come and go.
        const float t = static_cast<float>(frame++ % 120) / 60.f;
        popup->scroll->SetVerticalNormalizedPosition(t < 1 ? t : 2 - t);
        Engine::Loop::Step();
    }
}
BENCHMARK(BM_FrameWithStandingsScrolling)->Unit(benchmark::kMicrosecond);

void BM_AchievementRowsBuilt(benchmark::State& state) {
    UI::Harness::Stage& stage = Setup();
    auto* manager = Engine::GameObject::Create("AchievementsManager")
                        ->AddComponent<Core::Managers::AchievementsManager>();
    manager->Initialize();
    auto* popup = Open<UI::Popups::AchievementsPopup>(stage, UI::PopupTypes::AchievementsPopup);
    if (!popup) return state.SkipWithError("the achievements popup did not open");
    for (auto _ : state) {
        popup->BuildAchievementsList();
        state.PauseTiming();
        Engine::Loop::Step();
        state.ResumeTiming();
    }
    state.counters["rows"] =
        static_cast<double>(popup->achievementChildren.size() + popup->questsChildren.size());
}
BENCHMARK(BM_AchievementRowsBuilt)->Unit(benchmark::kMicrosecond);

} // namespace
