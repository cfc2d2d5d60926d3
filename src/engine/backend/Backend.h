#pragma once
// What a back end must provide, in one place. The engine names no SDL, SDL_ttf, SDL_mixer or
// libcurl header: it asks for each duty through the interface in the table, and a back end in
// src/platform/ supplies it.
// clang-format off
//
// | duty                 | engine interface                      | window (sdl/)  | headless (headless/) |
// |----------------------|---------------------------------------|----------------|----------------------|
// | input, window events | Backend::PumpEvents                   | SDL events     | none (tests push it) |
// | drawing a frame      | Backend::Render on a Render::Device   | SDL_Renderer   | off-screen renderer  |
// | screenshots          | Backend::Screenshot                   | window pixels  | off-screen pixels    |
// | drawable size, time  | Backend::ScreenSize, Backend::Seconds | window, clock  | fixed, fixed step    |
// | sound output         | Audio::AudioOutput                    | SDL_mixer      | silent recorder      |
// | glyphs of font files | Fonts::FontLoader                     | SDL_ttf        | SDL_ttf              |
// | clip lengths         | Audio::ClipDecoder                    | SDL (WAV)      | SDL (WAV)            |
// | HTTP transfers       | Net::HttpTransport                    | libcurl (net/) | libcurl (net/)       |
//
// clang-format on
// The last three are process-wide services, installed once by Platform::InstallServices() (both
// back ends call it; tools and tests without a back end may call it alone). Without them text has
// no glyphs, sounds have no length and web requests fail with a clear error; nothing crashes.
#include "engine/core/Math.h"

#include <string>

namespace Engine {

// The per-program back end the frame loop runs on.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool PumpEvents() = 0; // pushes input; false when the user closed the window
    virtual void Render() = 0;     // draws the current view tree
    virtual bool Screenshot(const std::string& pngPath) = 0;
    virtual Vector2 ScreenSize() const = 0; // drawable size in pixels
    virtual double Seconds() = 0;           // monotonic real time
    virtual bool headless() const = 0;
};

} // namespace Engine
