#pragma once
// The development entry: one layout and picture played on the real gameplay screen, over the user
// interface alone (no catalog, no player position, no outside services).
//   quiltra --field NAME --picture FILE_OR_URL [--lives] [--first-level] [--autoplay]
//           [--wrong-moves N] [--mid-screenshot FILE --mid-drags N] [--screenshot FILE] [--driver]
// --first-level plays it as the very first level (the tutorial hand; square22 gets its fixed
// arrangement); in a lives puzzle the level-failed popup opens when the hearts are gone.
// --autoplay solves the field through pointer drags (after N wrong trades with --wrong-moves);
// --screenshot then saves the screen at the end and quits.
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
