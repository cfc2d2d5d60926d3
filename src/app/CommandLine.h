#pragma once
// The program's command line: parses the arguments into a description of the run, and the usage
// text of every option. It starts nothing; start-up (Startup.h) carries the description out.
#include "app/RunDescription.h"

#include <string>
#include <vector>

namespace Kestrim::Pazzim {

struct CommandLine {
    RunDescription run;
    bool help = false;
    std::vector<std::string> errors; // one text per bad option
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

std::string UsageText(); // every option, the device profile's too

} // namespace Kestrim::Pazzim
