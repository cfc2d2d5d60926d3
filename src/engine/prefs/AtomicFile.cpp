#include "engine/prefs/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace Engine::AtomicFile {
namespace {
FailureHook failureHook;
std::mutex hookMutex; // writes run on worker threads too (the picture cache)

// A write past the process's file-size limit (RLIMIT_FSIZE) would raise SIGXFSZ and end the
// program; ignored, the write fails with EFBIG, is logged, and the previous file stays.
[[maybe_unused]] const bool fileSizeSignalIgnored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}();

bool Injected(Step step) {
    FailureHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = failureHook;
    }
    return hook && hook(step);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool Fail(const std::string& what, const std::string& path, std::string* error) {
    if (error) *error = what + " " + path + ": " + (errno ? std::strerror(errno) : "injected failure");
    return false;
}

} // namespace

bool Write(const std::string& path, std::string_view data, std::string* error) {
    const std::string temp = path + TempSuffix;
    errno = 0;
    int fd = Injected(Step::Open) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("cannot create", temp, error);

    auto abandon = [&](const char* what) {
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(what, temp, error);
    };
    errno = 0;
    if (Injected(Step::Write)) {
        WriteAll(fd, data.substr(0, data.size() / 2));
        return abandon("cannot write");
    }
    if (!WriteAll(fd, data)) return abandon("cannot write");
    errno = 0;
    // One flush of the data is what makes the rename atomic: after a crash the file is the old one or
    // the new one, whole. The folder is not flushed as well: that would only make the last write
    // outlive a power cut, at the cost of a second wait on every coin change.
    if (Injected(Step::Sync) || ::fdatasync(fd) != 0) return abandon("cannot sync");
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return Fail("cannot close", temp, error);
    }
    errno = 0;
    if (Injected(Step::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return Fail("cannot replace", path, error);
    }
    return true;
}

int RemoveLeftovers(const std::string& folder) {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().ends_with(TempSuffix) && entry.is_regular_file(error))
            removed += std::filesystem::remove(entry.path(), error);
    return removed;
}

void SetFailureHook(FailureHook hook) {
    std::lock_guard lock(hookMutex);
    failureHook = std::move(hook);
}

} // namespace Engine::AtomicFile
