#pragma once
// Runs the automation driver for a run: requests from the --driver-script file, or else from
// standard input; answers on standard output. Returns the exit code (2: the script cannot be read).
#include "app/RunDescription.h"

namespace Kestrim::Pazzim {

int RunDriverSession(const RunDescription& run);

} // namespace Kestrim::Pazzim
