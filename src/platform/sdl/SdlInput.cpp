/*
 * Translates SDL events into engine calls: pointer samples, keys and text go to Input, wheel steps
 * to the UI event system, window changes to Application. TranslateEvent picks the branch by event
 * type and leaves mouse coordinates, finger numbers and key codes to the helpers above it. The
 * mouse is pointer 0 and touches count from 1, so the two cannot collide. Finger numbers live in a
 * static map between calls, which lets a touch keep its number from down to up.
 */
#include "platform/sdl/SdlInput.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include <map>

namespace Engine::Platform {
namespace {
// Window points to drawable pixels (they differ on high-DPI screens).
Vector2 ToPixels(SDL_Window* window, int x, int y) {
    // The starting values of 1 and the clamped divisor keep the division away from zero. Where the
    // window has a renderer, its output size replaces the GL size. In a window 800 points and 1600
    // pixels wide, x = 100 becomes 200.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_GetRendererOutputSize(r, &dw, &dh);
    return {x * static_cast<float>(dw) / std::max(1, ww), y * static_cast<float>(dh) / std::max(1, wh)};
}

// Gives a finger its number on first sight and keeps it until release. With fingers 1 and 2 down,
// lifting the first frees 1 for the next touch while the other stays 2.
int FingerPointer(SDL_FingerID finger, bool release) {
    static std::map<SDL_FingerID, int> ids;
    auto it = ids.find(finger);
    int id = 0;
    if (it != ids.end()) {
        id = it->second;
    } else {
        for (id = 1;; ++id) { // the smallest free number, so ids stay small
            bool used = false;
            for (auto& [f, i] : ids)
                used = used || i == id;
            if (!used) break;
        }
        ids[finger] = id;
    }
    // Erased after the lookup, so the Up sample still carries the finger's number.
    if (release) ids.erase(finger);
    return id;
}

Key ToKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_BACK:
        return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_TAB:
        return Key::Tab;
    default:
        return Key::Other;
    }
}
// A minimised or hidden window is a paused application (a phone's home button); restoring or
// showing it resumes the application and returns focus, as a phone does on return.
void TranslateWindowEvent(Uint8 event) {
    switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // Focus is taken away before the pause and, below, given back after the resume. SDL can
        // send its own focus events around these, so the same state may be reported twice.
        Application::ReportFocus(false);
        Application::ReportPause(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        Application::ReportPause(false);
        Application::ReportFocus(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Application::ReportFocus(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Application::ReportFocus(false);
        break;
    default:
        break;
    }
}
} // namespace

bool TranslateEvent(const SDL_Event& e, SDL_Window* window) {
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(e.window.event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can present a touch as a mouse as well; such events are dropped because the finger
        // events already deliver it.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Input::PushPointer({0, ToPixels(window, e.button.x, e.button.y),
                            e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::PushPointer({0, ToPixels(window, e.motion.x, e.motion.y), PointerPhase::Move});
        break;
    case SDL_MOUSEWHEEL:
        UI::EventSystem::current().QueueScroll({e.wheel.preciseX, e.wheel.preciseY});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        int dw = 1, dh = 1;
        // Finger positions are fractions of the window, so they are scaled by the output size and
        // do not go through ToPixels: 0.5 across 1600 pixels is 800.
        if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_GetRendererOutputSize(r, &dw, &dh);
        const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                            : PointerPhase::Move;
        Input::PushPointer({FingerPointer(e.tfinger.fingerId, phase == PointerPhase::Up),
                            {e.tfinger.x * dw, e.tfinger.y * dh},
                            phase});
        break;
    }
    case SDL_KEYDOWN:
        // A held key sends repeats. Backspace alone passes them on, so it can keep deleting while
        // other keys count once per press.
        if (!e.key.repeat || ToKey(e.key.keysym.sym) == Key::Backspace)
            Input::PushKey(ToKey(e.key.keysym.sym));
        break;
    case SDL_TEXTINPUT:
        Input::PushText(e.text.text);
        break;
    default:
        break;
    }
    return true;
}

} // namespace Engine::Platform
