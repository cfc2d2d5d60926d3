#pragma once
// Whole-file reads and writes in the data folders. The asynchronous forms run on the file thread
// (strictly in call order) and call back on the main thread; the synchronous helpers serve caches.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Files {

using Bytes = std::vector<uint8_t>;

// Reads a whole regular file; `done` gets the bytes, or nullopt and the reason.
void ReadAllBytesAsync(std::string path, std::function<void(std::optional<Bytes>, std::string error)> done);
// Replaces a file (through a temporary file and a rename, so readers never see half a file),
// creating its folder if needed; `done` gets an empty error on success.
void WriteAllBytesAsync(std::string path, Bytes data, std::function<void(std::string error)> done);

// Reads a whole regular file of at most maxBytes; anything else (a folder, a pipe, a device, a
// larger file) is refused with a reason, without blocking.
std::optional<Bytes> ReadAllBytes(const std::string& path, std::string* error = nullptr,
                                  uint64_t maxBytes = UINT64_MAX);
bool WriteAllBytes(const std::string& path, const Bytes& data, std::string* error = nullptr);

bool Exists(const std::string& path);          // a file or a folder
bool DeleteFile(const std::string& path);      // true when no file is there afterwards; folders are kept
bool DeleteDirectory(const std::string& path); // recursive; true when it is gone afterwards
bool CreateDirectories(const std::string& path);
// Regular files below `dir` (full paths), sorted; empty when the folder is missing.
std::vector<std::string> ListFiles(const std::string& dir, bool recursive);

} // namespace Engine::Files
