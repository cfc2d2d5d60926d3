#pragma once
// The development entry: one field played in a bare scene, before the game's screens exist.
//   quiltra --field NAME --picture FILE_OR_URL [--lives] [--first-level] [--autoplay]
//           [--wrong-moves N] [--mid-screenshot FILE --mid-drags N] [--screenshot FILE] [--driver]
// The field fills the window; every locked place shows the picture; a win lights a frame around
// it; in a lives puzzle the level fails when the hearts are gone (input stays locked). --autoplay
// solves the field through pointer drags (after N wrong trades with --wrong-moves); --screenshot
// then saves the field at the end and quits.
#include "app/RunDescription.h"

#include <string>

namespace Kestrim::Pazzim {

// Runs the entry on the engine start-up has set up; returns the process exit code (0: done, 1: the
// picture or layout could not be loaded, 2: no layout of that name, 3: the level ended without a
// win: failed, or the solver found no move).
int RunDevField(const RunDescription& run);

// The layout names --field takes, wrapped for the help text.
std::string LayoutNamesText();

} // namespace Kestrim::Pazzim
