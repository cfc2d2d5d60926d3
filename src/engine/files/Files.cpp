/*
 * Reads, writes, lists and deletes files for the rest of the engine. The synchronous functions do
 * the work; the asynchronous ones wrap them in a job for the file pool, then post the result to
 * the main thread, where the callback runs. The helpers that delete or create judge success by
 * looking at the disk afterwards, not by what the operation returned.
 */
#include "engine/files/Files.h"

#include "engine/core/MainThread.h"
#include "engine/files/WorkerPool.h"
#include "engine/prefs/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Engine::Files {
namespace {

// Callers may pass a null `error` when they don't want the reason.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

std::optional<Bytes> ReadAllBytes(const std::string& path, std::string* error, uint64_t maxBytes) {
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // Every failure after the open goes through here so that the descriptor is closed. The reason
    // is already a string by then, so close cannot disturb the errno it came from.
    auto fail = [&](std::string why) {
        ::close(fd);
        SetError(error, path + ": " + why);
        return std::nullopt;
    };
    struct stat info {};
    // Type and size are taken from the open descriptor, not the path, so they describe the very
    // file that is read below.
    if (::fstat(fd, &info) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    Bytes data;
    // The reported size is only a hint for the allocation; the loop reads until end of file, since
    // the file may grow or shrink meanwhile.
    data.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR) continue;
            return fail(std::string("read error: ") + std::strerror(errno));
        }
        if (data.size() + static_cast<size_t>(n) > maxBytes) // grew while being read
            return fail("larger than " + std::to_string(maxBytes) + " bytes");
        data.insert(data.end(), chunk, chunk + n);
    }
    ::close(fd);
    return data;
}

bool WriteAllBytes(const std::string& path, const Bytes& data, std::string* error) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent part, and then there is no folder to create.
    if (!parent.empty() && !CreateDirectories(parent.string())) {
        SetError(error, "cannot create the folder of " + path);
        return false;
    }
    return AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                             error);
}

// Both lambdas are mutable so that the bytes can be moved along to `done` instead of copied. The
// error stays empty on success, and a null `done` is skipped.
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

// The job owns `data`, so the caller's buffer need not outlive the call.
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

// A file that was never there also gives true.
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

// An existing folder counts as success, while a plain file of that name gives false.
bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::vector<std::string> ListFiles(const std::string& dir, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    // Generic because the recursive and the flat iterator are different types.
    auto collect = [&](auto it) {
        for (const auto& entry : it) {
            // An entry whose type cannot be read is left out instead of ending the listing.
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
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace Engine::Files
