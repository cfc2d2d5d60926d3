#pragma once
// Reads the device-profile options from the command line:
//   --screen WxH  --screen-width N  --screen-height N  --device-model TEXT  --memory-mb N
//   --device-id TEXT  --reachability none|wifi|carrier  --api-level N  --app-version TEXT
//   --package-id TEXT
// Both "--name value" and "--name=value" are accepted.
#include "engine/device/DeviceProfile.h"

#include <string>
#include <vector>

namespace Engine {

struct DeviceOptionsResult {
    std::vector<std::string> rest;   // arguments that are not device options, in order (argv[0] first)
    std::vector<std::string> errors; // one text per bad or incomplete option; that option is not applied
};

// Applies the options to `profile`; --app-version goes to Application::SetVersion.
DeviceOptionsResult ParseDeviceOptions(int argc, const char* const* argv, DeviceProfile& profile);

std::string DeviceOptionsHelp(); // one line per option, for --help

} // namespace Engine
