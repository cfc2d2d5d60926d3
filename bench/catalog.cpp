// The catalog and the shop: the whole catalog load that start-up and every remote update run on
// the main thread (the built-in documents, and with a remote catalog copy of the same size in the
// file cache), the running-event lookup a screen makes, and a coin purchase with its three writes
// (the preferences with the coins and the journal, the inventory file, the journal's removal).
#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/utils/DateTexts.h"
#include "content/catalog/PuzzlesManager.h"
#include "engine/Init.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "player/economy/GameShopManager.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"
#include "services/analytics/AnalyticsServices.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {
using Kestrim::Pazzim::Core::Managers::GameShopManager;
using Kestrim::Pazzim::Core::Managers::PuzzlesManager;

struct NullPrimary : Tamrook::Analytics::IPrimaryAnalytics {
    void ReportEvent(const std::string& n, const std::string& j) override {
        benchmark::DoNotOptimize(n.size() + j.size());
    }
    void SendEventsImmediately() override {}
};

// A fresh writable data folder and the two managers over it.
struct Catalog {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "quiltra-bench-catalog";
    PuzzlesManager* catalog = nullptr;
    GameShopManager* shop = nullptr;

    Catalog() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        Engine::Init(nullptr);
        Engine::Application::SetPersistentDataPath(path.string());
        Engine::Debug::SetQuiet(true);
        Engine::PlayerPrefs::Reload();
        Engine::PlayerPrefs::SetString(Kestrim::Pazzim::Constants::Regage,
                                       Kestrim::Utils::FormatRegage(Engine::Clock::Now().AddDays(-10)));
        Tamrook::Analytics::Services::SetPrimary(std::make_shared<NullPrimary>());
        auto inventory = std::make_shared<Kestrim::Pazzim::Core::Models::InventoryModel>();
        shop = Engine::GameObject::Create("GameShopManager")->AddComponent<GameShopManager>();
        shop->user = std::make_shared<Kestrim::Pazzim::Core::Models::UserModel>();
        shop->inventory = inventory;
        catalog = Engine::GameObject::Create("PuzzlesManager")->AddComponent<PuzzlesManager>();
        catalog->Initialize();
        catalog->inventory = inventory;
        catalog->LoadPuzzleDataSync();
    }
    ~Catalog() {
        Engine::Object::DestroyImmediate(catalog->gameObject());
        Engine::Object::DestroyImmediate(shop->gameObject());
        Tamrook::Analytics::Services::SetPrimary(nullptr);
        std::filesystem::remove_all(path);
    }
};

void BM_LoadPuzzleDataSync(benchmark::State& state) {
    Catalog c;
    if (state.range(0)) // the remote copy: the built-in catalog again, read and parsed on top
        Tamrook::Cache::KestrimFileCacheModule::SaveToLocalCache(
            Kestrim::Pazzim::Constants::CollectionsData, *Engine::Resources::LoadText("Data/collections"));
    for (auto _ : state) {
        c.catalog->LoadPuzzleDataSync();
        benchmark::DoNotOptimize(c.catalog->PuzzlesPacks().size());
    }
}
BENCHMARK(BM_LoadPuzzleDataSync)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GetCurrentEvent(benchmark::State& state) {
    Catalog c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.catalog->GetCurrentEvent());
}
BENCHMARK(BM_GetCurrentEvent)->Unit(benchmark::kMicrosecond);

void BM_CoinPurchase(benchmark::State& state) {
    Catalog c;
    const auto& packs = c.catalog->PuzzlesPacks();
    for (auto _ : state) {
        state.PauseTiming();
        Tamrook::Cache::KestrimFileCacheModule::RemoveData("InventoryData");
        c.shop->inventory->Load();       // empty again
        c.catalog->LoadPuzzleDataSync(); // fresh records: nothing owned yet
        c.shop->user->SetCoins(1000000);
        state.ResumeTiming();
        c.shop->PurchaseItem(*packs[2], {});
    }
}
BENCHMARK(BM_CoinPurchase)->Unit(benchmark::kMicrosecond);

} // namespace
