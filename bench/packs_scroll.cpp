// The packs screen scrolling through the whole catalog while its pictures arrive from the loopback
// content server: the main line (60 levels, every one reached), each pack's view and the catalog
// tab, each from top to bottom and back. Measures each frame's main-thread CPU time and wall time
// (1/60 s frames run back to back with a 0.5 ms pause for the network thread): argument 1 drawn by
// the headless back end at the game's own headless window size (540 x 960), argument 0 with no
// back end (the game's own work per frame). Counts, in the drawn run, the picture requests that
// reached the server against the distinct pictures the cells and the event banner asked for. The
// figures are counters of one session: p50, p99 and max in milliseconds of the scrolling frames,
// and apart the most a frame right after a pack or tab was opened took (its grid filled anew).
#include "ContentServer.h"
#include "app/RegisterGame.h"
#include "common/Constants.h"
#include "content/UrlGenerator.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoader.h"
#include "engine/Init.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/net/FileUrl.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/Backends.h"
#include "player/economy/GameShopManager.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"
#include "ui/harness/UiHarness.h"
#include "ui/screens/packs/PuzzlesPacksScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>
#include <unistd.h>

namespace {
using namespace Kestrim::Pazzim;
using UI::Screens::PuzzlesPacksScreen;
namespace fs = std::filesystem;

constexpr float kScrollPerFrame = 45; // canvas units: a brisk fling, 2700 units a second

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Session {
    std::vector<double> cpu, wall; // frames of scrolling
    std::vector<double> switches;  // CPU of the first frame after a tab or pack was opened
    bool switched = false;
    std::set<std::string> asked;

    PuzzlesPacksScreen* Screen() const {
        auto* navigation = UI::ScreenNavigationManager::instance();
        return navigation ? dynamic_cast<PuzzlesPacksScreen*>(navigation->GetCurScreen()) : nullptr;
    }
    void Frame() {
        const double cpu0 = ThreadCpuMs();
        const auto wall0 = std::chrono::steady_clock::now();
        Engine::Loop::Step();
        const double spent = ThreadCpuMs() - cpu0;
        if (switched) {
            switches.push_back(spent);
            switched = false;
        } else {
            cpu.push_back(spent);
            wall.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count());
        }
        if (PuzzlesPacksScreen* screen = Screen()) {
            if (auto* banner = screen->eventBanner.get(); banner && banner->preview)
                if (!banner->preview->LastUrl().empty()) asked.insert(banner->preview->LastUrl());
            for (int i = 0; i < screen->selectorScrollView->totalCount; ++i)
                if (Engine::GameObject* cell = screen->selectorScrollView->CellAt(i))
                    if (auto* item = cell->GetComponent<UI::ListItems::PuzzleListItem>();
                        item && !item->preview->LastUrl().empty())
                        asked.insert(item->preview->LastUrl());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Down to the bottom and back up, a step a frame.
    void ScrollThrough() {
        auto* list = Screen()->selectorScrollView.get();
        Engine::GameObject* content = list->content.get();
        const float range = std::max(0.f, list->ContentBounds().height - list->ViewBounds().height);
        for (float y = 0; y <= range; y += kScrollPerFrame) {
            content->transform().anchoredPosition.y = y;
            Frame();
        }
        for (float y = range; y >= 0; y -= kScrollPerFrame) {
            content->transform().anchoredPosition.y = y;
            Frame();
        }
    }
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

void BM_PacksScrollWithPicturesArriving(benchmark::State& state) {
    Engine::Debug::SetQuiet(true);
    const fs::path data = fs::temp_directory_path() / ("quiltra-bench-packs-" + std::to_string(::getpid()));
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::Time::SetFixedStep(1.f / 60);
    Engine::Init(state.range(0) ? Engine::Platform::CreateHeadless(540, 960) : nullptr);
    RegisterGame();
    Engine::ProcessState::ResetAll();
    Engine::Time::SetFixedStep(1.f / 60);
    Engine::PlayerPrefs::Reload();
    Engine::Device::Profile().internetReachability =
        Engine::NetworkReachability::ReachableViaLocalAreaNetwork;

    QuiltraTools::ContentServer server(
        Engine::FileUrlToPath(Support::UrlGenerator::DefaultBaseUrl()).value_or(""));
    if (!server.Start()) {
        state.SkipWithError("the content server cannot listen");
        return;
    }
    Support::UrlGenerator::SetBaseUrl(server.BaseUrl());
    if (!UI::Harness::Build(false, "en")) {
        state.SkipWithError("no UI root");
        return;
    }
    auto inventory = std::make_shared<Core::Models::InventoryModel>();
    auto* shop =
        Engine::GameObject::Create("GameShopManager")->AddComponent<Core::Managers::GameShopManager>();
    shop->user = std::make_shared<Core::Models::UserModel>();
    shop->inventory = inventory;
    Engine::GameObject::Create("ImageLoader")->AddComponent<Core::Managers::ImageLoader>();
    auto* catalog =
        Engine::GameObject::Create("PuzzlesManager")->AddComponent<Core::Managers::PuzzlesManager>();
    catalog->inventory = inventory;
    catalog->Initialize();
    catalog->LoadPuzzleDataSync();
    Core::Managers::PuzzlesManager::SetCurrentMaxMainLevel(
        static_cast<int>(catalog->PuzzlesPacks()[0]->puzzles.size()));

    Session session;
    UI::ScreenNavigationManager::instance()->Goto(UI::PacksState(false), "bench");
    for (int i = 0; i < 600 && !(session.Screen() && session.Screen()->HasShownTab()); ++i)
        session.Frame();
    if (!session.Screen()) {
        state.SkipWithError("the packs screen did not come");
        return;
    }
    session.cpu.clear();
    session.wall.clear();
    for (auto _ : state) {
        PuzzlesPacksScreen* screen = session.Screen();
        session.ScrollThrough();
        for (const auto& pack : catalog->PuzzlesPacks()) {
            if (pack->ID() <= 0) continue;
            screen->OpenPack(pack);
            session.switched = true;
            session.ScrollThrough();
        }
        screen->OnCatalogPuzzlesClick();
        session.switched = true;
        session.ScrollThrough();
    }
    // Every picture asked for has arrived (or failed) before the requests are counted.
    for (int i = 0; i < 2000 && Core::Managers::ImageLoader::instance()->HasActiveRequests(); ++i)
        session.Frame();
    state.counters["frames"] = static_cast<double>(session.cpu.size());
    state.counters["cpu_p50_ms"] = Percentile(session.cpu, 0.50);
    state.counters["cpu_p99_ms"] = Percentile(session.cpu, 0.99);
    state.counters["cpu_max_ms"] = Percentile(session.cpu, 1.0);
    state.counters["wall_p99_ms"] = Percentile(session.wall, 0.99);
    state.counters["switch_max_ms"] = Percentile(session.switches, 1.0);
    if (state.range(0)) { // without a back end the frames outrun the transfers: counts would mean little
        state.counters["requests"] = server.TotalRequests();
        state.counters["distinct_pictures"] = static_cast<double>(session.asked.size());
    }
    Engine::ProcessState::ResetAll();
    server.Stop();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_PacksScrollWithPicturesArriving)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
