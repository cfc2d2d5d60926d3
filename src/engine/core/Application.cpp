#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>

namespace Engine::Application {
namespace {
std::string persistent;
std::string streaming = QUILTRA_DEFAULT_DATA_DIR;
std::string appVersion = QUILTRA_VERSION;
bool headless = false;
bool quitRequested = false;

std::string DefaultPersistent() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quiltra";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quiltra";
    return "quiltra-data";
}
} // namespace

const std::string& persistentDataPath() {
    if (persistent.empty()) persistent = DefaultPersistent();
    std::error_code ec;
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
