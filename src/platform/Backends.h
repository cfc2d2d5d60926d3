#pragma once
// Creates the back ends the program can run on: an SDL window, or headless (off-screen, no
// display, virtual time).
#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace Engine::Platform {

struct WindowOptions {
    int width = 540;  // window size in screen points
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    std::string title = "Quiltra";
};

std::unique_ptr<Backend> CreateHeadless(int width, int height);
std::unique_ptr<Backend> CreateWindowed(const WindowOptions& options); // null when no display

} // namespace Engine::Platform
