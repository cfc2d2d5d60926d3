#include "app/CommandLine.h"

#include "app/GameStartup.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceOptions.h"
#include "engine/driver/Driver.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "platform/Backends.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

namespace Kestrim::Pazzim {
namespace {
std::vector<ExtraOption>& Extras() {
    static std::vector<ExtraOption> extras;
    return extras;
}
std::map<std::string, Mode>& Modes() {
    static std::map<std::string, Mode> modes;
    return modes;
}

const char* kUsage = R"(Usage: quiltra [options]
  --headless             no window: off-screen drawing and virtual time
  --driver               automation driver: JSON requests on stdin, answers on stdout
  --driver-script FILE   the driver, reading its requests from FILE
  --echo                 print each driver request to stderr
  --size WxH             window (or off-screen) size in pixels (default 540x960)
  --tablet               tablet shape and layout (768x1024 unless --size is given)
  --screenshot FILE      save a PNG after --frames N frames (default 1), then quit
  --frames N             how many frames to run before the screenshot
  --data DIR             the read-only data folder (default: the build's data folder)
  --user-data DIR        the writable data folder (default: ~/.local/share/quiltra)
  --content-url URL      base address of the picture server (default: the bundled content)
  --template PATH        show one view template (a resource path or a .json file)
  --help                 this text
)";

bool ParseSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

// Parses our options; returns an error text, empty when all is well.
std::string Parse(const std::vector<std::string>& args, LaunchOptions& o, bool& help) {
    for (size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i], value;
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        auto next = [&](std::string& out) {
            if (!value.empty()) return out = value, true;
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--driver")
            o.driver = true;
        else if (a == "--echo")
            o.echo = true;
        else if (a == "--tablet")
            o.tablet = true;
        else if (a == "--driver-script") {
            if (!next(o.driverScript)) return a + " needs a file";
            o.driver = true;
        } else if (a == "--size") {
            if (!next(v) || !ParseSize(v, o.width, o.height)) return "--size takes WxH, e.g. 540x960";
            o.sizeGiven = true;
        } else if (a == "--screenshot") {
            if (!next(o.screenshot)) return a + " needs a file";
        } else if (a == "--frames") {
            if (!next(v)) return a + " needs a number";
            try {
                o.frames = std::stoi(v);
            } catch (const std::exception&) {
                return "--frames takes a number";
            }
        } else if (a == "--data") {
            if (!next(o.dataDir)) return a + " needs a folder";
        } else if (a == "--user-data") {
            if (!next(o.userDataDir)) return a + " needs a folder";
        } else if (a == "--content-url") {
            if (!next(o.contentUrl)) return a + " needs an address";
        } else if (a == "--template") {
            if (!next(o.templatePath)) return a + " needs a path";
        } else {
            bool known = false;
            for (const auto& extra : Extras()) {
                if (a != "--" + extra.name) continue;
                known = true;
                if (extra.takesValue) {
                    if (!next(v)) return a + " needs a value";
                    o.extra.emplace_back(extra.name, v);
                } else {
                    o.extra.emplace_back(extra.name, "1");
                }
            }
            if (!known) return "unknown option " + args[i];
        }
    }
    if (o.tablet && !o.sizeGiven) o.width = 768, o.height = 1024;
    return "";
}

// Shows one template over an otherwise empty scene.
void ShowTemplate(const std::string& path) {
    Engine::TemplatePtr t;
    if (path.size() > 5 && path.substr(path.size() - 5) == ".json") {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        t = in ? Engine::Template::Parse(text, path) : nullptr;
        if (!in) Engine::Debug::LogError("Cannot read template " + path);
    } else {
        t = Engine::Resources::LoadTemplate(path);
    }
    if (t) t->Instantiate();
}
// Runs what the options ask for on the back end already set up.
int RunSelected(const LaunchOptions& options) {
    for (const auto& [trigger, mode] : Modes())
        if (options.Flag(trigger)) return mode(options);

    if (!options.templatePath.empty())
        ShowTemplate(options.templatePath);
    else
        StartGame(options);

    if (!options.screenshot.empty()) {
        const int frames = std::max(1, options.frames);
        for (int i = 0; i < frames && !Engine::Application::QuitRequested(); ++i)
            Engine::Loop::Step();
        const bool saved = Engine::Loop::backend()->Screenshot(options.screenshot);
        Engine::Loop::RunQuitHooks();
        if (!saved) std::fprintf(stderr, "quiltra: cannot write %s\n", options.screenshot.c_str());
        return saved ? 0 : 1;
    }
    if (options.driver) {
        if (options.driverScript.empty()) return Engine::Driver::Run(std::cin, std::cout, options.echo);
        std::ifstream script(options.driverScript);
        if (!script) {
            std::fprintf(stderr, "quiltra: cannot read %s\n", options.driverScript.c_str());
            return 2;
        }
        return Engine::Driver::Run(script, std::cout, options.echo);
    }
    return Engine::Loop::Run();
}

} // namespace

std::string LaunchOptions::Extra(const std::string& name) const {
    for (const auto& [k, v] : extra)
        if (k == name) return v;
    return "";
}

void AddExtraOption(ExtraOption option) {
    Extras().push_back(std::move(option));
}
void AddMode(const std::string& triggerOption, Mode mode) {
    Modes()[triggerOption] = std::move(mode);
}

int RunFromCommandLine(int argc, char** argv) {
    RegisterStartup();
    auto device = Engine::ParseDeviceOptions(argc, argv, Engine::Device::Profile());
    for (const auto& e : device.errors)
        std::fprintf(stderr, "quiltra: %s\n", e.c_str());
    LaunchOptions options;
    bool help = false;
    const std::string error = Parse(device.rest, options, help);
    if (help) {
        std::printf("%s", kUsage);
        for (const auto& e : Extras())
            std::printf("  --%-21s%s\n", (e.name + (e.takesValue ? " VALUE" : "")).c_str(), e.help.c_str());
        std::printf("Device profile:\n%s", Engine::DeviceOptionsHelp().c_str());
        return 0;
    }
    if (!error.empty() || !device.errors.empty()) {
        if (!error.empty()) std::fprintf(stderr, "quiltra: %s (see --help)\n", error.c_str());
        return 2;
    }

    if (!options.dataDir.empty()) Engine::Application::SetStreamingAssetsPath(options.dataDir);
    if (!options.userDataDir.empty()) Engine::Application::SetPersistentDataPath(options.userDataDir);
    Engine::Debug::SetErrorLogFile(Engine::Application::persistentDataPath() + "/error.log");
    ApplyLaunchOptions(options);

    // Off-screen when asked, or when a window cannot be had (no display).
    std::unique_ptr<Engine::Backend> backend;
    if (!options.headless) {
        backend = Engine::Platform::CreateWindowed({options.width, options.height});
        if (!backend) Engine::Debug::LogWarning("No window could be opened; running headless");
    }
    if (!backend) backend = Engine::Platform::CreateHeadless(options.width, options.height);
    Engine::Application::SetHeadless(backend->headless());
    Engine::Loop::SetReferenceResolution(options.tablet ? Engine::Vector2(1536, 2048)
                                                        : Engine::Vector2(1080, 1920));
    Engine::Loop::SetBackend(std::move(backend));

    const int code = RunSelected(options);
    // The tree goes before the engine's statics, so no object outlives what it relies on.
    Engine::SceneManager::DestroyAll();
    return code;
}

} // namespace Kestrim::Pazzim
