#pragma once
// The development entry: one field played in a bare scene, before the game's screens exist.
//   quiltra --field NAME --picture FILE_OR_URL [--lives] [--first-level] [--autoplay]
//           [--wrong-moves N] [--mid-screenshot FILE --mid-drags N] [--screenshot FILE] [--driver]
// The field fills the window; every locked place shows the picture; a win lights a frame around
// it. --autoplay solves the field through pointer drags (after N wrong trades with
// --wrong-moves); --screenshot then saves the won field and quits.
#include <string>

namespace Kestrim::Pazzim {

struct LaunchOptions;

struct DevFieldOptions {
    std::string field;         // layout name ("square34")
    std::string picture;       // a JPEG or PNG file, or an http(s):// or file:// address
    bool lives = false;        // three hearts; a trade that places nothing costs one
    bool firstLevel = false;   // played as the very first level (square22 gets its fixed arrangement)
    bool autoplay = false;     // the solver plays
    int wrongMoves = 0;        // wrong trades the solver makes first
    std::string midScreenshot; // PNG saved after midDrags drags of the solver, pieces at rest
    int midDrags = 3;
    std::string screenshot; // PNG saved at the end: after the win (autoplay) or after `frames`
    int frames = -1;        // frames to run without autoplay before the screenshot (default 120)
    bool driver = false;    // the automation driver reads commands on stdin
    bool echo = false;
    std::string userDataDir; // where the entry keeps its own preferences
};

// Runs the entry on the back end already set up; returns the process exit code (0: done, 1: the
// picture or layout could not be loaded, 3: autoplay ended without a win).
int RunDevField(const DevFieldOptions& options);

// Adds the entry's options and the "--field" mode to the command line.
void RegisterDevField();

} // namespace Kestrim::Pazzim
