#include "engine/files/Files.h"

#include "engine/core/MainThread.h"
#include "engine/files/WorkerPool.h"
#include "engine/prefs/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace Engine::Files {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

std::optional<Bytes> ReadAllBytes(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        SetError(error, path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    Bytes data;
    uint8_t chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        SetError(error, path + ": read error");
        return std::nullopt;
    }
    return data;
}

bool WriteAllBytes(const std::string& path, const Bytes& data, std::string* error) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !CreateDirectories(parent.string())) {
        SetError(error, "cannot create the folder of " + path);
        return false;
    }
    return AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                             error);
}

void ReadAllBytesAsync(std::string path, std::function<void(std::optional<Bytes>, std::string)> done) {
    WorkerPool::Files().Post([path = std::move(path), done = std::move(done)]() mutable {
        std::string error;
        auto data = ReadAllBytes(path, &error);
        MainThread::Post(
            [done = std::move(done), data = std::move(data), error = std::move(error)]() mutable {
                if (done) done(std::move(data), std::move(error));
            });
    });
}

void WriteAllBytesAsync(std::string path, Bytes data, std::function<void(std::string)> done) {
    WorkerPool::Files().Post(
        [path = std::move(path), data = std::move(data), done = std::move(done)]() mutable {
            std::string error;
            WriteAllBytes(path, data, &error);
            MainThread::Post([done = std::move(done), error = std::move(error)]() mutable {
                if (done) done(std::move(error));
            });
        });
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool DeleteFile(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false; // never a folder, even an empty one
    fs::remove(path, ec);
    return !fs::exists(path, ec);
}

bool DeleteDirectory(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return !fs::exists(path, ec);
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::vector<std::string> ListFiles(const std::string& dir, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    auto collect = [&](auto it) {
        for (const auto& entry : it) {
            std::error_code typeEc;
            if (entry.is_regular_file(typeEc)) out.push_back(entry.path().string());
        }
    };
    if (recursive) {
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
        if (!ec) collect(it);
    } else {
        fs::directory_iterator it(dir, ec);
        if (!ec) collect(it);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace Engine::Files
