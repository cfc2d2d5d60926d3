#pragma once
// Turns SDL events into the engine's raw input: mouse and touches as pointer samples in drawable
// pixels, keys (Escape and the Android back key as the back key), typed text; and window events
// into pause and focus reports (minimised or hidden: paused; restored or shown: resumed).
union SDL_Event;
struct SDL_Window;

namespace Engine::Platform {
// Returns false for a quit request.
bool TranslateEvent(const SDL_Event& event, SDL_Window* window);
} // namespace Engine::Platform
