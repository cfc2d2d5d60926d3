/*
 * Hands a web address to xdg-open as a separate process and returns without waiting for it. A
 * refused address or a failed start ends in a logged warning, so the caller is not told.
 */
#include "engine/device/Device.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Engine::Device {
namespace {
bool IsWebAddress(const std::string& url) {
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // A control byte disqualifies the address whatever its prefix. The unsigned type keeps bytes
    // from 0x80 up from turning negative and counting as below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return web;
}
} // namespace

void SystemBrowserOpener(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogWarning("Device: not opening " + url + ": only http and https addresses are opened");
        return;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); err != 0) {
        Debug::LogWarning("Device: cannot start xdg-open (error " + std::to_string(err) + ")");
        return;
    }
    // Reap the child without blocking the frame loop.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

} // namespace Engine::Device
