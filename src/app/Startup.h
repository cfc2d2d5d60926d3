#pragma once
// Start-up, the one owner of a run: applies the folders, the device profile and the picture server,
// opens the back end, starts the engine (Engine::Init) and registers the game (RegisterGame), then
// runs what the description asks for (the game, a template, the development field) under the
// driver, for a screenshot, or paced to real time, and takes the view tree down before the
// process exits.
#include "app/CommandLine.h"

#include <string>

namespace Kestrim::Pazzim {

// Runs the parsed command line: errors and --help are answered here. Returns the exit code.
int Start(const CommandLine& commandLine);

// What --help adds to the usage: the layout names of the data folder and where pictures are.
std::string FieldHelpText();

} // namespace Kestrim::Pazzim
