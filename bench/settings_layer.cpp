// Costs of the settings layer's hot paths: a coin write (set + atomic save of the preferences
// file), an analytics event through the common-parameter road, and an inventory save and load.
#include "common/Constants.h"
#include "common/utils/DateTexts.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"
#include "services/analytics/AnalyticsServices.h"
#include "services/analytics/AnalyticsUtil.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

// Runs three benchmarks against a scratch preferences store on disk. Each one first constructs a
// DataFolder, which empties a temporary folder, points the engine at it and fills in sample keys,
// so the timed loops start from the same store; its destructor deletes the folder. The folder's
// path is fixed, so only one DataFolder may be alive at a time.
struct DataFolder {
    std::filesystem::path path;
    DataFolder() {
        path = std::filesystem::temp_directory_path() / "quiltra-bench-settings";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        Engine::Application::SetPersistentDataPath(path.string());
        Engine::Debug::SetQuiet(true);
        // Comes after the path change, so that the store is read from the emptied folder and not
        // from the previous one.
        Engine::PlayerPrefs::Reload();
        // A store of realistic size: the keys of a player some weeks in.
        for (int i = 0; i < 300; ++i)
            Engine::PlayerPrefs::SetInt("pp1p" + std::to_string(i) + "_0", 1);
        // Counted back from the current clock, so the stored date is ten days old whenever the
        // benchmark runs.
        Engine::PlayerPrefs::SetString(Kestrim::Pazzim::Constants::Regage,
                                       Kestrim::Utils::FormatRegage(Engine::Clock::Now().AddDays(-10)));
        Engine::PlayerPrefs::Save();
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
};

// Stands in for the analytics back end, so BM_SendEvent times the work up to the hand-over and no
// delivery. Reading both lengths keeps the arguments in use.
struct NullPrimary : Tamrook::Analytics::IPrimaryAnalytics {
    void ReportEvent(const std::string& n, const std::string& j) override {
        benchmark::DoNotOptimize(n.size() + j.size());
    }
    void SendEventsImmediately() override {}
};

void BM_CoinWrite(benchmark::State& state) {
    DataFolder folder;
    Kestrim::Pazzim::Core::Models::UserModel user;
    // Grows on each pass, so SetCoins never receives the value it was given last.
    int coins = 0;
    for (auto _ : state)
        user.SetCoins(++coins);
}
BENCHMARK(BM_CoinWrite)->Unit(benchmark::kMicrosecond);

void BM_SendEvent(benchmark::State& state) {
    DataFolder folder;
    Tamrook::Analytics::Services::SetPrimary(std::make_shared<NullPrimary>());
    for (auto _ : state)
        Tamrook::Analytics::AnalyticsUtil::SendEvent(
            "level_finish", {{"level_name", "pp0p12"}, {"difficulty", 1}, {"time", 93.5}});
    // The service slot is static and outlives this function, so the stub is taken out again.
    Tamrook::Analytics::Services::SetPrimary(nullptr);
}
BENCHMARK(BM_SendEvent)->Unit(benchmark::kMicrosecond);

void BM_InventorySaveLoad(benchmark::State& state) {
    DataFolder folder;
    Kestrim::Pazzim::Core::Models::InventoryModel inventory;
    for (int i = 1; i <= state.range(0); ++i)
        inventory.AddItem(Kestrim::Pazzim::Models::PuzzlesPackItemModel(i));
    for (auto _ : state) {
        // Nothing else in the loop changes the inventory, so it is marked as modified again before
        // each save.
        inventory.SetDirty();
        inventory.Save();
        inventory.Load();
    }
}
BENCHMARK(BM_InventorySaveLoad)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
