/*
 * Passes each message through Write, which prints it to stderr unless quiet, appends errors to
 * errorFile when one is set, and then calls the listeners. One mutex guards the settings and keeps
 * the output of concurrent messages from mixing.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <typeinfo>

namespace Engine::Debug {
namespace {
std::mutex mutex;
std::map<int, Listener> listeners;
int nextToken = 1;
std::string errorFile;
bool quiet = false;

void Write(LogLevel level, std::string_view message) {
    std::string text(message);
    std::map<int, Listener> copy;
    {
        std::lock_guard lock(mutex);
        if (!quiet) {
            const char* tag = level == LogLevel::Error     ? "error"
                              : level == LogLevel::Warning ? "warning"
                                                           : "info";
            std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
        }
        if (level == LogLevel::Error && !errorFile.empty()) {
            std::ofstream out(errorFile, std::ios::app);
            out << text << '\n';
        }
        // Listeners run from a copy after the lock is released, so they may log or add and remove
        // listeners without deadlocking. One removed meanwhile can still get this message.
        copy = listeners;
    }
    for (auto& [token, listener] : copy)
        listener(level, text);
}
} // namespace

void Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}
void LogException(const std::exception& e) {
    // typeid gives the dynamic type of the exception; how its name is spelled depends on the
    // compiler.
    Write(LogLevel::Error, std::string(typeid(e).name()) + ": " + e.what());
}

int AddListener(Listener listener) {
    std::lock_guard lock(mutex);
    listeners[nextToken] = std::move(listener);
    // Tokens count up and are not reused, so a stale token cannot remove a later listener.
    return nextToken++;
}

void RemoveListener(int token) {
    std::lock_guard lock(mutex);
    listeners.erase(token);
}

void SetErrorLogFile(const std::string& path) {
    std::lock_guard lock(mutex);
    errorFile = path;
}

void SetQuiet(bool q) {
    std::lock_guard lock(mutex);
    quiet = q;
}

} // namespace Engine::Debug
