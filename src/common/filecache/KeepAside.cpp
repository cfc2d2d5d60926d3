/*
 * Renames a key's file to a time-stamped name in the same folder, so its bytes stay as they were
 * and the key's own path becomes free.
 */
#include "common/filecache/KeepAside.h"

#include "common/filecache/KestrimFileCacheModule.h"
#include "engine/core/Clock.h"
#include "engine/files/Files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Tamrook::Cache {

std::optional<std::string> KeepAside(const std::string& key, std::string* error) {
    const std::string path = KestrimFileCacheModule::FilePath(key);
    const Engine::DateTime now = Engine::Clock::UtcNow();
    char stamp[32];
    // The stamp takes 28 characters plus the terminator, which fits the 32-byte buffer.
    std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d.%03d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second(), now.Millisecond());
    std::string aside = path + stamp;
    // A rename may replace an existing target, so a second copy within the same millisecond gets
    // "-2", then "-3".
    for (int counter = 2; Engine::Files::Exists(aside); ++counter)
        aside = path + stamp + "-" + std::to_string(counter);
    std::error_code ec;
    // The error_code form reports failure, a missing source included, without throwing.
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        if (error) *error = ec.message();
        return std::nullopt;
    }
    return aside;
}

} // namespace Tamrook::Cache
