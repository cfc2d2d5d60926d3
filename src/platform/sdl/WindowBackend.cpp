// The window back end: an SDL window (high-DPI aware, resizable) drawn with SDL_Renderer through
// the shared renderer, real input and time, sound through SDL_mixer.
#include "engine/audio/AudioOutput.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/device/Device.h"
#include "engine/ui/Frame.h"
#include "platform/Backends.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlMixerOutput.h"

#include <SDL.h>

namespace Engine::Platform {
namespace {

// Owns the window and the objects that draw into it, and connects the engine's browser, clipboard
// and sound hooks for as long as it lives. PumpEvents brings input in, Render draws and presents,
// and both work on the same SDL renderer.
class WindowBackend final : public Backend {
public:
    // Takes over both handles. Members are built in declaration order, so device_ must stay
    // declared before renderer_, which is constructed from it.
    WindowBackend(SDL_Window* window, SDL_Renderer* renderer)
        : window_(window), sdlRenderer_(renderer), device_(std::make_unique<SdlDevice>(renderer)),
          renderer_(std::make_unique<Render::Renderer>(*device_)) {
        InstallServices();
        Application::SetHeadless(false);
        auto mixer = CreateMixerOutput();
        // When no mixer is available, the output from CreateRecorder is installed in its place.
        Audio::SetOutput(mixer ? std::move(mixer) : Audio::CreateRecorder());
        SDL_StartTextInput();
        // A person at a desktop gets the system browser and the real clipboard.
        Device::SetUrlOpener(Device::SystemBrowserOpener);
        Device::SetClipboardBackend(
            [] {
                // SDL returns a buffer that the caller must release with SDL_free, so the text is
                // copied first; null becomes an empty string.
                char* text = SDL_GetClipboardText();
                std::string copy = text ? text : "";
                SDL_free(text);
                return copy;
            },
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    }
    ~WindowBackend() override {
        // The hooks are removed before anything they might need is gone. The drawing objects then
        // go in reverse order of creation, ending with the SDL renderer and the window.
        Device::SetUrlOpener(nullptr);
        Device::SetClipboardBackend(nullptr, nullptr);
        Audio::SetOutput(nullptr);
        renderer_.reset(); // its textures belong to the SDL renderer
        device_.reset();
        SDL_DestroyRenderer(sdlRenderer_);
        SDL_DestroyWindow(window_);
    }

    bool PumpEvents() override {
        SDL_Event e;
        // TranslateEvent stands to the left of && so that events queued after a quit are still
        // translated; a single quit is enough to make the result false.
        bool open = true;
        while (SDL_PollEvent(&e))
            open = TranslateEvent(e, window_) && open;
        // Follows changes of the quality setting while running. Counts above 1 are applied as 1,
        // and SDL is called only when the setting differs from the last one seen.
        if (const int vSync = QualitySettings::vSyncCount(); vSync != appliedVSync_) {
            SDL_RenderSetVSync(sdlRenderer_, vSync > 0 ? 1 : 0);
            appliedVSync_ = vSync;
        }
        if (Audio::AudioOutput* out = Audio::output()) out->Update(0);
        return open;
    }
    void Render() override {
        UI::DrawFrame(*renderer_, list_);
        SDL_RenderPresent(sdlRenderer_);
    }
    bool Screenshot(const std::string& path) override {
        // Builds the frame itself, so it does not depend on an earlier Render, and it makes no
        // present call.
        UI::BuildFrame(list_);
        return renderer_->SavePng(list_, Loop::CanvasScale(), UI::kClearColor, path);
    }
    Vector2 ScreenSize() const override {
        // Measured in output pixels, the unit TranslateEvent uses for pointers, and not in window
        // points.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    double Seconds() override {
        // The counter's starting point is arbitrary, so only the difference between two readings
        // has a meaning.
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }
    bool headless() const override { return false; }

private:
    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    std::unique_ptr<SdlDevice> device_;
    std::unique_ptr<Render::Renderer> renderer_;
    Render::DrawList list_;
    int appliedVSync_ = QualitySettings::vSyncCount(); // the renderer was made with it
};

} // namespace

std::unique_ptr<Backend> CreateWindowed(const WindowOptions& o) {
    // Both hints are set before video starts. The first stops touches from also arriving as mouse
    // events; the second makes Android's back button arrive as a key, which ToKey maps to Back.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Debug::LogError(std::string("Window: no display: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(1, o.width), std::max(1, o.height), flags);
    if (!window) {
        Debug::LogError(std::string("Window: cannot open: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    // Must precede the construction of WindowBackend, whose appliedVSync_ starts from this
    // setting.
    QualitySettings::SetVSyncCount(o.vsync ? 1 : 0);
    if (o.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rflags);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        Debug::LogError(std::string("Window: cannot draw: ") + SDL_GetError());
        // No WindowBackend owns the window yet, so this path has to destroy it itself.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        Debug::Log(std::string("Window: drawing with ") + info.name);
    return std::make_unique<WindowBackend>(window, renderer);
}

} // namespace Engine::Platform
