// What opening a screen or a popup costs on the CPU, without the frame waits: a screen template
// (the size of the packs screen: 24 cards with preview, badge, stars and lock, tabs and a play
// button, about 220 objects) opened from its asset archive, built and rebound as the navigation
// does (ReapplyAssets), with the template parsed afresh or already parsed; and a popup from
// built-in resources through the popup manager (BadConnectionPopup).
#include "app/RegisterGame.h"
#include "common/utils/CommonUtils.h"
#include "engine/Init.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/resources/Resources.h"
#include "platform/Backends.h"
#include "support/DataOverlay.h"
#include "ui/harness/UiHarness.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Kestrim::Pazzim;

std::string CardTemplate(int i) {
    const std::string s = "ui_shared:Sprites/ui.png#";
    const std::string x = std::to_string(40 + (i % 3) * 340), y = std::to_string(-300 - (i / 3) * 420);
    return R"({"name": "Card)" + std::to_string(i) + R"(", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1],
      "sizeDelta": [320, 400], "anchoredPosition": [)" +
           x + ", " + y + R"(]},
      "components": [{"type": "Image", "sprite": ")" +
           s + R"(cell", "imageType": "Sliced"}, {"type": "Button", "tint": false}],
      "children": [
        {"name": "Preview", "rect": {"anchorMin": [0, 0.25], "anchorMax": [1, 1], "sizeDelta": [-24, -24]},
         "components": [{"type": "Image", "sprite": ")" +
           s + R"(panel", "imageType": "Sliced"}]},
        {"name": "Badge", "rect": {"sizeDelta": [56, 56], "anchoredPosition": [-110, 150]},
         "components": [{"type": "Image", "sprite": ")" +
           s + R"(badge"}],
         "children": [{"name": "Number", "components": [{"type": "Text", "text": "12", "font": "Comfortaa-Bold", "fontSize": 30}]}]},
        {"name": "Stars", "rect": {"sizeDelta": [200, 60], "anchoredPosition": [0, -150]},
         "components": [{"type": "HorizontalLayoutGroup", "spacing": 8}], "children": [
          {"name": "Star0", "components": [{"type": "Image", "sprite": ")" +
           s + R"(star_on"}]},
          {"name": "Star1", "components": [{"type": "Image", "sprite": ")" +
           s + R"(star_on"}]},
          {"name": "Star2", "components": [{"type": "Image", "sprite": ")" +
           s + R"(star_off"}]}]},
        {"name": "Lock", "active": false, "components": [{"type": "Image", "sprite": ")" +
           s + R"(lock"}]},
        {"name": "Name", "components": [{"type": "Text", "text": "Nature", "font": "Comfortaa-Regular", "fontSize": 40}]}]})";
}

std::string ScreenTemplate() {
    std::string cards;
    for (int i = 0; i < 24; ++i)
        cards += (i ? "," : "") + CardTemplate(i);
    std::string tabs;
    for (int i = 0; i < 3; ++i)
        tabs +=
            std::string(i ? "," : "") + R"({"name": "Tab)" + std::to_string(i) +
            R"(", "components": [{"type": "Image", "sprite": "ui_shared:Sprites/ui.png#button_secondary", "imageType": "Sliced"},
                   {"type": "Button"}], "children": [{"name": "Label", "components": [{"type": "Text", "text": "Tab",
                   "font": "Comfortaa-Bold", "fontSize": 44}, {"type": "LocalizedText", "key": "key_level"}]}]})";
    return R"({"name": "BenchScreen", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
      "components": [{"type": "BaseScreen", "states": ["LevelsPacksScreenState"]}],
      "children": [
        {"name": "Tabs", "components": [{"type": "HorizontalLayoutGroup"}], "children": [)" +
           tabs + R"(]},
        {"name": "List", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "RectMask2D"}],
         "children": [{"name": "Content", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "children": [)" +
           cards + R"(]}]},
        {"name": "Play", "components": [{"type": "Image", "sprite": "ui_shared:Sprites/ui.png#button_primary", "imageType": "Sliced"},
          {"type": "Button"}, {"type": "ButtonFeel"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "font": "Comfortaa-Bold"}, {"type": "LocalizedText", "key": "key_play"}]}]}]})";
}

// The UI root (for its fonts and managers) over a data folder holding the bench screen's archive.
struct Stage {
    TestSupport::DataOverlay data;
    UI::Harness::Stage ui;
    Stage() {
        data.WriteArchiveTemplate("benchscreen", "screens", ScreenTemplate());
        ui = *UI::Harness::Build(false, "en");
    }
};

Stage& Setup() {
    Engine::Debug::SetQuiet(true);
    Engine::Init(Engine::Platform::CreateHeadless(540, 960));
    RegisterGame();
    Engine::ProcessState::ResetAll();
    static Stage* stage = nullptr;
    delete stage;
    stage = new Stage();
    return *stage;
}

// Opening the archive, loading and building the template, rebinding, as a screen switch does.
void BM_ScreenFromArchive(benchmark::State& state) {
    Setup();
    const bool parsed = state.range(0) == 1;
    int objects = 0;
    for (auto _ : state) {
        if (!parsed) Engine::Resources::ClearTemplateCache();
        auto bundle = Engine::AssetBundle::LoadFromFile("benchscreen");
        const auto prefab = bundle->LoadTemplate("assets/bundles/prefabs/screens/benchscreen.prefab");
        Engine::GameObject* screen = prefab ? prefab->Instantiate() : nullptr;
        if (!screen) {
            state.SkipWithError("the screen did not build");
            break;
        }
        UI::UIManager::ReapplyAssets(screen);
        bundle->Unload(false);
        state.PauseTiming();
        std::vector<Engine::Component*> all;
        screen->GetComponentsInChildren(all, true);
        objects = static_cast<int>(all.size());
        Engine::Object::Destroy(screen);
        Engine::Loop::Step(); // the destroy is carried out at the end of a frame
        state.ResumeTiming();
    }
    state.counters["components"] = objects;
}
// 0: the template parsed afresh each time (the first open); 1: already parsed.
BENCHMARK(BM_ScreenFromArchive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PopupFromResources(benchmark::State& state) {
    Stage& stage = Setup();
    UI::PopupsManager* popups = stage.ui.popups;
    const bool parsed = state.range(0) == 1;
    for (auto _ : state) {
        if (!parsed) Engine::Resources::ClearTemplateCache();
        UI::BasePopup* popup = popups->AddPopup(UI::PopupTypes::BadConnectionPopup);
        if (!popup) {
            state.SkipWithError("no popup");
            break;
        }
        popup->Show();
        state.PauseTiming();
        popups->RemovePopup(UI::PopupTypes::BadConnectionPopup); // not cached: destroyed
        Engine::Loop::Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PopupFromResources)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
