#pragma once
// Keeping damaged files aside. Every reader of a stored document (preferences, inventory,
// achievement and quest progress, ...) that finds its file unusable calls KeepDamagedCopy before
// anything may replace the file, then goes on with what it could read or with defaults.
#include <optional>
#include <string>
#include <vector>

namespace Engine::Files {

// Copies kept per file; older ones are deleted, so a file that stays damaged cannot fill the disk.
inline constexpr int DamagedCopiesKept = 3;

// Copies `path` beside itself as "<file name>.damaged-<UTC yyyyMMdd-HHmmss.mmm>" (with "-2", "-3",
// ... when that name is taken), then deletes all but the newest DamagedCopiesKept copies of that
// file. Returns the copy's path; nullopt, with the reason in *error, when no copy could be made.
std::optional<std::string> KeepDamagedCopy(const std::string& path, std::string* error = nullptr);

// The kept copies of `path`, oldest first.
std::vector<std::string> DamagedCopies(const std::string& path);

} // namespace Engine::Files
