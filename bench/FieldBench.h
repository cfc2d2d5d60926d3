#pragma once
// What the field benchmarks share: per-thread CPU time, a picture of the content's size, and a
// scratch folder for the preferences the field reads.
#include "content/catalog/PuzzlesManager.h"
#include "engine/core/Application.h"
#include "engine/texture/Texture2D.h"

#include <ctime>
#include <filesystem>
#include <memory>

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

} // namespace FieldBench
