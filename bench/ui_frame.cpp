// Frame cost of a UI scene of 300 images and 60 labels: whole frames in the headless target at
// the phone reference size and in a window (when a display is there), the draw-list build on
// its own, and labels with cached layouts against labels whose text changes every frame.
#include "engine/Init.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Frame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Backends.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Engine;

namespace {
GameObject* Place(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    auto* o = GameObject::Create(name, parent);
    auto& t = o->transform();
    t.anchorMin = t.anchorMax = {0, 0};
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return o;
}

std::vector<UI::Text*> BuildScene() {
    SceneManager::DestroyAll();
    auto* canvas = GameObject::Create("Canvas");
    canvas->transform().Stretch();
    canvas->AddComponent<UI::Canvas>();
    canvas->AddComponent<UI::GraphicRaycaster>();
    const char* shapes[] = {"Circle", "Square", "Hexagon", "Rhomb", "TriagleUp"};
    for (int i = 0; i < 300; ++i) {
        GameObject* o = Place(canvas, "Image" + std::to_string(i),
                              {54.f * (i % 20) + 27, 96.f * (i / 20) + 48}, {50, 90});
        auto* image = o->AddComponent<UI::Image>();
        if (i % 2) image->sprite = Resources::LoadSprite(std::string("Sprites/shapes#") + shapes[i % 5]);
        image->color = {0.3f + (i % 7) * 0.1f, 0.5f, 1.f - (i % 5) * 0.15f, 1};
    }
    std::vector<UI::Text*> texts;
    for (int i = 0; i < 60; ++i) {
        GameObject* o = Place(canvas, "Label" + std::to_string(i),
                              {180.f * (i % 6) + 90, 160.f * (i / 6) + 200}, {170, 60});
        auto* text = o->AddComponent<UI::Text>();
        text->SetText("Level " + std::to_string(i + 1));
        text->fontSize = 36;
        text->alignment = UI::TextAnchor::MiddleCenter;
        texts.push_back(text);
    }
    return texts;
}

void Frames(benchmark::State& state) {
    BuildScene();
    for (int i = 0; i < 3; ++i)
        Loop::Step(); // uploads and glyphs happen once, before timing
    for (auto _ : state)
        Loop::Step();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SceneManager::DestroyAll();
}

// Argument 1: the renderer's static layer on (a still screen); 0: every frame drawn in full, as
// while a popup opens or a list scrolls.
void BM_HeadlessFramePhoneReference(benchmark::State& state) {
    Time::SetFixedStep(1.f / 60);
    Loop::SetReferenceResolution({1080, 1920});
    Init(Platform::CreateHeadless(1080, 1920));
    Render::Renderer::SetStaticLayerEnabled(state.range(0) != 0);
    Frames(state);
    Render::Renderer::SetStaticLayerEnabled(true);
}
BENCHMARK(BM_HeadlessFramePhoneReference)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_WindowFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    Time::SetFixedStep(0);
    Loop::SetReferenceResolution({1080, 1920});
    Platform::WindowOptions options;
    options.vsync = false; // measure drawing, not the display's refresh
    auto window = Platform::CreateWindowed(options);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    Init(std::move(window));
    Frames(state);
    Init(Platform::CreateHeadless(540, 960));
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

// Collecting the tree and building the draw list, without drawing.
void BM_BuildDrawList(benchmark::State& state) {
    Init(Platform::CreateHeadless(1080, 1920));
    BuildScene();
    Loop::Step();
    Render::DrawList list;
    for (auto _ : state) {
        UI::BuildFrame(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["quads"] = static_cast<double>(list.quadCount());
    SceneManager::DestroyAll();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// The 60 labels' share of the draw list: cached layouts (argument 0) or new text every frame (1).
void BM_Labels(benchmark::State& state) {
    Init(Platform::CreateHeadless(1080, 1920));
    auto texts = BuildScene();
    Loop::Step();
    const bool changing = state.range(0) != 0;
    Render::DrawList list;
    int n = 0;
    for (auto _ : state) {
        list.Clear();
        ++n;
        for (UI::Text* t : texts) {
            if (changing) t->SetText("Level " + std::to_string(n % 500));
            t->Populate(list, Color::white());
        }
        benchmark::DoNotOptimize(list.vertices().data());
    }
    SceneManager::DestroyAll();
}
BENCHMARK(BM_Labels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
