#pragma once
// The two back ends the program can start on: a window (SDL2) or headless (software drawing into
// an off-screen surface, silent audio, virtual time); and the process-wide services both share.
#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace Engine::Platform {

struct WindowOptions {
    int width = 540, height = 960; // window size in points; --tablet: 768 x 1024
    std::string title = "Quiltra";
    bool resizable = true;
    bool highDpi = true; // draw at the screen's real pixel density
    bool vsync = true;
};

// Installs glyphs (SDL_ttf), clip lengths (SDL) and HTTP (libcurl) once per process; both back
// ends call it, and tools or tests that run without a back end may call it alone.
void InstallServices();

// What the headless drawing device offers; smaller limits stand in for weak devices in tests.
struct HeadlessOptions {
    int maxTextureSize = 8192;
    bool renderTargets = true;
};
// Draws at w x h pixels; never fails (no display needed).
std::unique_ptr<Backend> CreateHeadless(int width, int height, const HeadlessOptions& options = {});
// Opens the window; null (with an error logged) when no display is available.
std::unique_ptr<Backend> CreateWindowed(const WindowOptions& options);

} // namespace Engine::Platform
