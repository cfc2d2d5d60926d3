#pragma once
// The development entry: one field played in a bare scene, before the game's screens exist.
//   quiltra --field NAME --picture FILE_OR_URL [--lives] [--first-level] [--autoplay]
//           [--wrong-moves N] [--mid-screenshot FILE --mid-drags N] [--screenshot FILE] [--driver]
// The field fills the window; every locked place shows the picture; a win lights a frame around
// it. --autoplay solves the field through pointer drags (after N wrong trades with
// --wrong-moves); --screenshot then saves the won field and quits.
#include "app/RunDescription.h"

namespace Kestrim::Pazzim {

// Runs the entry on the engine start-up has set up; returns the process exit code (0: done, 1: the
// picture or layout could not be loaded, 3: autoplay ended without a win).
int RunDevField(const RunDescription& run);

} // namespace Kestrim::Pazzim
