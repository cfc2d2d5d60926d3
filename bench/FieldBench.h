#pragma once
// What the field benchmarks share: per-thread CPU time, a picture of the content's size, and a
// scratch folder for the preferences the field reads.
#include "content/catalog/PuzzlesManager.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/texture/Texture2D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FieldBench {

inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// 960 x 1280, like the content's full-size pictures, with colours that vary across it.
inline Engine::TexturePtr Picture() {
    auto t = std::make_shared<Engine::Texture2D>(960, 1280, Engine::TextureFormat::RGB24);
    auto px = t->GetRawTextureDataMutable();
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
    t->Apply();
    return t;
}

// Preferences go to a scratch folder; the field is played as a later level (shuffled).
inline void UseScratchPlayer() {
    Engine::Application::SetPersistentDataPath(
        (std::filesystem::temp_directory_path() / "quiltra-bench").string());
    Kestrim::Pazzim::Core::Managers::PuzzlesManager::SetCurrentMaxMainLevel(1);
}

// The median and 99th percentile of `times` (seconds) as counters "median_<unit>", "p99_<unit>".
inline void Report(benchmark::State& state, std::vector<double> times, const std::string& unit = "ms") {
    std::sort(times.begin(), times.end());
    state.counters["median_" + unit] = times[times.size() / 2] * 1e3;
    state.counters["p99_" + unit] = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1e3;
}

// One finger down at `centre` (screen pixels) circling over the field, a frame per iteration; the
// frames' CPU times are reported, and whether the piece was still dragged (counter "dragging") before
// the finger goes up again.
inline void TimeCirclingDrag(benchmark::State& state, Engine::Vector2 centre,
                             const std::function<bool()>& dragging) {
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
        times.push_back(ThreadSeconds() - start);
        state.SetIterationTime(times.back());
    }
    Report(state, times);
    state.counters["dragging"] = dragging();
    Engine::Input::PushPointer({1, centre, Engine::PointerPhase::Up});
    Engine::Loop::Step();
}

} // namespace FieldBench
