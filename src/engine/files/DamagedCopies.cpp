/*
 * Saves the bytes of an unusable file under a time-stamped name beside it and prunes earlier
 * copies. The order of the copies lives in their names alone, so listing them means parsing the
 * names back. The new copy is written before anything is deleted, so a failed write costs no older
 * copy.
 */
#include "engine/files/DamagedCopies.h"

#include "engine/core/Clock.h"
#include "engine/files/Files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace Engine::Files {
namespace {

constexpr const char* kMark = ".damaged-";

// Zero padding gives each field a fixed width, so comparing stamps as text orders them by time.
std::string Stamp() {
    const DateTime now = Clock::UtcNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d.%03d", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second(), now.Millisecond());
    return text;
}

// Orders copies by time, then by counter ("...123" before "...123-2" before "...123-10").
struct CopyOrder {
    std::string stamp;
    long counter = 1;
    std::string path;
    bool operator<(const CopyOrder& o) const {
        return stamp != o.stamp ? stamp < o.stamp : counter < o.counter;
    }
};

} // namespace

std::vector<std::string> DamagedCopies(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + kMark;
    std::vector<CopyOrder> copies;
    for (const std::string& candidate : ListFiles(file.parent_path().string(), false)) {
        const std::string name = fs::path(candidate).filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string suffix = name.substr(prefix.size());
        // A name without a counter ranks as 1, ahead of the "-2" made in the same millisecond.
        CopyOrder copy{suffix, 1, candidate};
        // The search starts at 9 to skip the dash between date and time at index 8; a counter's
        // dash sits at index 19.
        if (const size_t dash = suffix.find('-', 9); dash != std::string::npos) {
            copy.stamp = suffix.substr(0, dash);
            copy.counter = std::strtol(suffix.c_str() + dash + 1, nullptr, 10);
        }
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end());
    std::vector<std::string> paths;
    for (auto& copy : copies)
        paths.push_back(std::move(copy.path));
    return paths;
}

std::optional<std::string> KeepDamagedCopy(const std::string& path, std::string* error) {
    auto bytes = ReadAllBytes(path, error);
    if (!bytes) return std::nullopt;
    const std::string base = path + kMark + Stamp();
    std::string copy = base;
    for (int counter = 2; Exists(copy); ++counter)
        copy = base + "-" + std::to_string(counter);
    if (!WriteAllBytes(copy, *bytes, error)) return std::nullopt;
    auto older = DamagedCopies(path);
    std::erase(older, copy); // the new copy stays even when the clock was set back
    // The 1 stands for the new copy, which is no longer in the list. With three older copies and a
    // limit of 3, only index 0 goes. Adding on both sides avoids an unsigned subtraction that
    // would wrap on a short list.
    for (size_t i = 0; i + DamagedCopiesKept < older.size() + 1; ++i)
        DeleteFile(older[i]);
    return copy;
}

} // namespace Engine::Files
