// The preferences file reader: any file content loads (damaged files start from defaults and
// are kept aside), and what was read saves and reads back the same.
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = [] {
        Engine::Debug::SetQuiet(true);
        fs::path f = fs::temp_directory_path() / ("quiltra-fuzz-prefs-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    const std::string path = (folder / "prefs.json").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);

    Engine::PrefsStore store(path);
    store.SetInt("fuzz", 1); // always something to save
    if (!store.Save()) std::abort();
    Engine::PrefsStore reread(path);
    if (reread.ToJson() != store.ToJson()) std::abort();

    std::error_code ec;
    fs::remove_all(folder, ec); // also the damaged copies kept aside
    fs::create_directories(folder, ec);
    return 0;
}
