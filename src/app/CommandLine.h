#pragma once
// The program's command line: options, the back end they pick, and what runs (the game, the
// automation driver, a template viewer, the development field).
#include <functional>
#include <string>
#include <vector>

namespace Kestrim::Pazzim {

struct LaunchOptions {
    bool headless = false;
    bool driver = false;
    std::string driverScript;
    int width = 540, height = 960;
    bool tablet = false;
    bool sizeGiven = false;
    std::string screenshot;
    int frames = -1;
    std::string dataDir, userDataDir, contentUrl;
    std::string templatePath;
    bool echo = false;
    // Options that other parts of the program add (name -> value; flags have "1").
    std::vector<std::pair<std::string, std::string>> extra;
    std::string Extra(const std::string& name) const;
    bool Flag(const std::string& name) const { return !Extra(name).empty(); }
};

// An option a part of the program contributes: "--name" with or without a value.
struct ExtraOption {
    std::string name;
    bool takesValue;
    std::string help;
};
void AddExtraOption(ExtraOption option);

// What runs instead of the game when its option is given (the development field, say).
using Mode = std::function<int(const LaunchOptions&)>;
void AddMode(const std::string& triggerOption, Mode mode);

int RunFromCommandLine(int argc, char** argv);

} // namespace Kestrim::Pazzim
