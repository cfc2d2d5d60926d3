// View templates: parsing a popup-sized document, and building its tree (200 objects with rects,
// images and layout components), as opening a popup does.
#include "engine/Init.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Template.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times a generated JSON template in two stages, parsing its text and instantiating the parsed
// result. Popup() nests a list of 40 rows with 4 cells each: 160 cells and 40 rows make the 200
// objects, with the root and the list on top. Both benchmarks build this text before their timed
// loops, so assembling the string is not measured.
std::string Popup() {
    const std::string rect = R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, 96]})";
    std::string rows;
    for (int r = 0; r < 40; ++r) {
        std::string cells;
        // The comma goes before every cell but the first, so the array has no trailing comma; the
        // rows below are joined the same way.
        for (int c = 0; c < 4; ++c)
            cells += std::string(c ? "," : "") + R"({"name": "Cell)" + std::to_string(c) + R"(", )" + rect +
                     R"(, "components": [{"type": "Image", "color": "#20304080"}, {"type": "LayoutElement",
                     "minWidth": 80, "flexibleWidth": 1}]})";
        rows += std::string(r ? "," : "") + R"({"name": "Row)" + std::to_string(r) + R"(", )" + rect +
                R"(, "components": [{"type": "HorizontalLayoutGroup", "spacing": 8}], "children": [)" +
                cells + "]}";
    }
    return R"({"name": "Popup", )" + rect + R"(, "components": [{"type": "Canvas"}, {"type": "Image"}],
               "children": [{"name": "List", "components": [{"type": "VerticalLayoutGroup"}], "children": [)" +
           rows + "]}]}";
}

void BM_TemplateParse(benchmark::State& state) {
    const std::string text = Popup();
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::Template::Parse(text, "popup.json"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TemplateParse);

void BM_TemplateInstantiate(benchmark::State& state) {
    Engine::Debug::SetQuiet(true);
    Engine::Init(nullptr);
    // Parsed once and instantiated on every pass, so parsing stays out of the figures.
    const auto popup = Engine::Template::Parse(Popup(), "popup.json");
    const bool destroyToo = state.range(0) == 1;
    for (auto _ : state) {
        if (!popup->Instantiate()) state.SkipWithError("the template did not build");
        // With argument 0 the clock stops during the teardown, which still has to run so that each
        // pass starts without the previous tree.
        if (!destroyToo) state.PauseTiming();
        Engine::SceneManager::DestroyAll();
        Engine::Lifecycle::Compact(); // as the end of a frame does
        if (!destroyToo) state.ResumeTiming();
    }
}
// 0: building only; 1: building and destroying the tree again.
BENCHMARK(BM_TemplateInstantiate)->Arg(0)->Arg(1);

} // namespace
