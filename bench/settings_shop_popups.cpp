// What opening the settings, language and shop popups costs: each requested as its requesters do
// (the settings and shop popups from their archives, the language popup from built-in resources
// with one row per language), shown and closed again, headless at 540 x 960 with the frames their
// archive takes; the shop with the shipped product list and with 40 products.
#include "engine/core/Engine.h"
#include "player/economy/GameShopManager.h"
#include "ui/harness/UiHarness.h"
#include "ui/popups/shop/ShopPopup.h"

#include "UiBenchStage.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Kestrim::Pazzim;

UI::Harness::Stage& Setup() {
    return BenchSupport::UiStage();
}

// Requested, shown and closed; the frames until it is open (its archive arrives over frames) and
// one more, in which the closed popup goes.
bool OpenAndClose(UI::Harness::Stage& stage, UI::PopupTypes type) {
    if (UI::RequestedThrough(type) == UI::PopupSource::Archive) {
        stage.popups->AddPopup(type, [](UI::BasePopup* popup) { popup->Show(); });
    } else if (UI::BasePopup* popup = stage.popups->AddPopup(type)) {
        popup->Show();
    }
    for (int i = 0; i < 30 && !stage.popups->IsPopupAdded(type); ++i)
        Engine::Loop::Step();
    const bool opened = stage.popups->IsPopupAdded(type);
    stage.popups->RemovePopup(type);
    Engine::Loop::Step();
    return opened;
}

void Run(benchmark::State& state, UI::PopupTypes type) {
    UI::Harness::Stage& stage = Setup();
    for (auto _ : state)
        if (!OpenAndClose(stage, type)) return state.SkipWithError("the popup did not open");
}

void BM_SettingsOpened(benchmark::State& state) {
    Run(state, UI::PopupTypes::SettingsPopup);
}
BENCHMARK(BM_SettingsOpened)->Unit(benchmark::kMillisecond);

void BM_LanguagesListed(benchmark::State& state) {
    Run(state, UI::PopupTypes::SelectLanguagePopup);
}
BENCHMARK(BM_LanguagesListed)->Unit(benchmark::kMillisecond);

void BM_ShopOpened(benchmark::State& state) {
    UI::Harness::Stage& stage = Setup();
    auto* shop =
        Engine::GameObject::Create("GameShopManager")->AddComponent<Core::Managers::GameShopManager>();
    const auto shipped = shop->ShopSettings.productList;
    while (static_cast<int>(shop->ShopSettings.productList.size()) < state.range(0))
        shop->ShopSettings.productList.push_back(shipped.front());
    for (auto _ : state)
        if (!OpenAndClose(stage, UI::PopupTypes::ShopPopup))
            return state.SkipWithError("the shop did not open");
    state.counters["products"] = static_cast<double>(shop->ShopSettings.productList.size());
}
BENCHMARK(BM_ShopOpened)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace
