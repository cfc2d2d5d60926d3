/*
 * Stores the application's paths, version and flags, and turns platform reports of pause and focus
 * into broadcasts to behaviours. Reports only queue up; DeliverLifecycleReports compares each with
 * the current state and broadcasts the changes in the order they arrived.
 */
#include "engine/core/Application.h"

#include "engine/core/Behaviour.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Engine::Application {
namespace {
std::string persistent;
std::string streaming = QUILTRA_DEFAULT_DATA_DIR;
std::string appVersion = QUILTRA_VERSION;
bool headless = false;
bool quitRequested = false;

struct LifecycleReport {
    bool pause; // a pause report; otherwise a focus report
    bool value;
};
std::vector<LifecycleReport> reports;
bool paused = false, focused = true;

std::string DefaultPersistent() {
    // An empty variable counts as unset; with neither variable set the folder is relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quiltra";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quiltra";
    return "quiltra-data";
}
} // namespace

const std::string& persistentDataPath() {
    if (persistent.empty()) persistent = DefaultPersistent();
    std::error_code ec;
    // Runs on every call, so a folder removed meanwhile is made again. The error code overload
    // keeps a failure from throwing, and the path is returned regardless.
    std::filesystem::create_directories(persistent, ec);
    return persistent;
}

const std::string& streamingAssetsPath() {
    return streaming;
}
void SetPersistentDataPath(const std::string& path) {
    persistent = path;
}
void SetStreamingAssetsPath(const std::string& path) {
    streaming = path;
}
std::string version() {
    return appVersion;
}
void SetVersion(const std::string& v) {
    appVersion = v;
}
bool isEditor() {
    return false;
}
bool isHeadless() {
    return headless;
}
void SetHeadless(bool h) {
    headless = h;
}
void ReportPause(bool value) {
    reports.push_back({true, value});
}
void ReportFocus(bool value) {
    reports.push_back({false, value});
}
bool isPaused() {
    return paused;
}
bool isFocused() {
    return focused;
}

void DeliverLifecycleReports() {
    auto due = std::move(reports); // a handler may report again: that waits for the next frame
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    reports.clear();
    for (const LifecycleReport& r : due) {
        bool& state = r.pause ? paused : focused;
        if (state == r.value) continue;
        // Set before the broadcast so that handlers asking isPaused or isFocused see the new
        // value. Starting from running, the reports pause, pause, resume give two broadcasts.
        state = r.value;
        if (r.pause)
            Lifecycle::BroadcastPause(r.value);
        else
            Lifecycle::BroadcastFocus(r.value);
    }
}

void ResetLifecycle() {
    // Sets the state directly, so no behaviour is told.
    reports.clear();
    paused = false;
    focused = true;
}

void Quit() {
    quitRequested = true;
}
bool QuitRequested() {
    return quitRequested;
}
void ResetQuit() {
    quitRequested = false;
}

} // namespace Engine::Application
