#pragma once
// What one run of the program is to do, as the command line describes it: the back end, the
// folders, the device profile, what runs (the game, a template viewer, the development field) and
// how it is driven. The command line fills it in; start-up carries it out.
#include "engine/core/Clock.h"
#include "engine/device/DeviceProfile.h"
#include "services/ServiceSettings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Kestrim::Pazzim {

// The development entry: one field played in a bare scene, before the game's screens exist.
struct DevFieldOptions {
    std::string field;         // layout name ("square34"); unknown names are an error
    std::string picture;       // a JPEG or PNG file, or an http(s):// or file:// address
    bool lives = false;        // three hearts; a trade that places nothing costs one
    bool firstLevel = false;   // played as the very first level (square22 gets its fixed arrangement)
    bool autoplay = false;     // the solver plays
    int wrongMoves = 0;        // wrong trades the solver makes first
    std::string midScreenshot; // PNG saved after midDrags drags of the solver, pieces at rest
    int midDrags = 3;
};

struct RunDescription {
    enum class Mode { Game, Template, Field, UiHarness, Tour };

    // The back end: a window unless headless (or no display is there).
    bool headless = false;
    int width = 540, height = 960;
    bool tablet = false; // tablet shape and layout (768 x 1024 unless a size is given)

    // Folders, content and the desktop device profile.
    std::string dataDir, userDataDir, contentUrl; // empty: the defaults
    Engine::DeviceProfile device;

    // The outside services' local implementations and the remote configuration's address.
    Tamrook::ThirdParty::ServiceSettings services;
    std::string remoteConfigUrl; // empty: no address, every fetch fails

    // A reproducible run: every random choice drawn from this seed (0: fresh ones each run), and
    // the clock standing at this local time from launch on (none: the system's clock).
    uint32_t seed = 0;
    std::optional<Engine::DateTime> clock;

    // What runs.
    Mode mode = Mode::Game;
    std::string templatePath; // Mode::Template
    DevFieldOptions field;    // Mode::Field
    std::string tourDir;      // Mode::Tour: where the screenshots and the contact sheet go
    std::string language;     // a string-table code for the UI harness and the tour; empty: the system's

    // How it is driven. Without any of these a headless run paces its frames to real time.
    bool driver = false;
    std::string driverScript; // empty: requests on standard input
    bool echo = false;        // print each driver request to stderr
    std::string screenshot;   // PNG saved after `frames` frames (the field: after the win with autoplay)
    int frames = -1;          // -1: the mode's default

    bool Scripted() const { return driver || !screenshot.empty() || field.autoplay; }
};

} // namespace Kestrim::Pazzim
