#include "platform/Backends.h"

#include "engine/core/Input.h"

#include <SDL.h>

namespace Engine::Platform {
namespace {

// An SDL window with an accelerated renderer; it clears to the background colour every frame.
class WindowBackend final : public Backend {
public:
    WindowBackend(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    ~WindowBackend() override {
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool PumpEvents() override {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) open = false;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) Input::PushKey(Key::Escape);
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_AC_BACK) Input::PushKey(Key::Back);
        }
        return open;
    }
    void Render() override {
        SDL_SetRenderDrawColor(renderer_, 32, 36, 48, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }
    bool Screenshot(const std::string&) override { return false; }
    Vector2 ScreenSize() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    double Seconds() override { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }
    bool headless() const override { return false; }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

} // namespace

std::unique_ptr<Backend> CreateWindowed(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<WindowBackend>(window, renderer);
}

} // namespace Engine::Platform
