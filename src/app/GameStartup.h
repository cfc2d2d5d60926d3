#pragma once
// Wiring of the game at start: component types, scenes, settings from the command line, and
// what runs at quit.
#include "app/CommandLine.h"

namespace Kestrim::Pazzim {

void RegisterStartup();                          // component types, scenes, extra options, modes
void ApplyLaunchOptions(const LaunchOptions& o); // settings that come from the command line
void StartGame(const LaunchOptions& o);          // loads the first scene

} // namespace Kestrim::Pazzim
