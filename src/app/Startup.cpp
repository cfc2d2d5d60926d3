#include "app/Startup.h"

#include "app/DevField.h"
#include "app/DriverSession.h"
#include "app/RegisterGame.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/remoteconfig/IRemoteConfig.h"
#include "content/UrlGenerator.h"
#include "engine/Init.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "gameplay/GameplayRandom.h"
#include "platform/Backends.h"
#include "platform/MemoryTuning.h"
#include "services/RegisterServices.h"
#include "services/ServiceSettings.h"
#include "services/analytics/AnalyticsActivator.h"
#include "ui/harness/UiHarness.h"
#include "ui/tour/TourRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Kestrim::Pazzim {
namespace {

void ApplyFolders(const RunDescription& run) {
    if (!run.dataDir.empty()) Engine::Application::SetStreamingAssetsPath(run.dataDir);
    if (!run.userDataDir.empty())
        Engine::Application::SetPersistentDataPath(run.userDataDir);
    else if (run.mode == RunDescription::Mode::Field)
        // The development entry keeps its own preferences, so the player's progress is never touched.
        Engine::Application::SetPersistentDataPath(
            (std::filesystem::temp_directory_path() / "quiltra-devfield").string());
    else if (run.mode == RunDescription::Mode::UiHarness || run.mode == RunDescription::Mode::Tour)
        // Nor do the UI harness and the tour (the player's language choice would override --lang).
        Engine::Application::SetPersistentDataPath(
            (std::filesystem::temp_directory_path() / "quiltra-ui").string());
}

std::unique_ptr<Engine::Backend> OpenBackend(const RunDescription& run) {
    // Off-screen when asked, or when a window cannot be had (no display).
    std::unique_ptr<Engine::Backend> backend;
    if (!run.headless) {
        backend = Engine::Platform::CreateWindowed({run.width, run.height});
        if (!backend) Engine::Debug::LogWarning("No window could be opened; running headless");
    }
    if (!backend) backend = Engine::Platform::CreateHeadless(run.width, run.height);
    return backend;
}

// The outside services' settings; the analytics key may come from the environment.
void ApplyServiceSettings(const RunDescription& run) {
    auto& settings = Tamrook::ThirdParty::ServiceSettings::Current();
    settings = run.services;
    if (const char* key = std::getenv(Tamrook::ThirdParty::ServiceSettings::ApiKeyVariable); key && *key)
        settings.primaryAnalyticsApiKey = key;
    Tamrook::ThirdParty::RemoteConfig::SetAddress(run.remoteConfigUrl);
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

// Runs the frames of the game or a template: for a screenshot, under the driver, or until quit.
int RunFrames(const RunDescription& run) {
    if (!run.screenshot.empty()) {
        const int frames = std::max(1, run.frames);
        for (int i = 0; i < frames && !Engine::Application::QuitRequested(); ++i)
            Engine::Loop::Step();
        const bool saved = Engine::Loop::backend()->Screenshot(run.screenshot);
        Engine::Loop::RunQuitHooks();
        if (!saved) std::fprintf(stderr, "quiltra: cannot write %s\n", run.screenshot.c_str());
        return saved ? 0 : 1;
    }
    if (run.driver) return RunDriverSession(run);
    // A window paces itself (the display, or the target frame rate); headless, nothing else would
    // stop it spinning a core.
    Engine::FramePacer pacer;
    const int fps = Engine::Application::isHeadless() ? Engine::FramePacer::HeadlessFramesPerSecond : 0;
    return Engine::Loop::Run([&pacer, fps] { pacer.Wait(fps); });
}

int Run(const RunDescription& run) {
    if (run.clock) Engine::Clock::SetNow(*run.clock);
    if (run.seed) Gameplay::SeedGameplayRandom(run.seed);
    ApplyFolders(run);
    // Whole-file writes that a crash cut short left their temporary files; nothing writes yet.
    for (const std::string& folder :
         {Engine::Application::persistentDataPath(), Tamrook::Cache::KestrimFileCacheModule::FolderPath()})
        Engine::AtomicFile::RemoveLeftovers(folder);
    Engine::Debug::SetErrorLogFile(Engine::Application::persistentDataPath() + "/error.log");
    Engine::Device::Profile() = run.device;
    ApplyServiceSettings(run);
    if (!run.contentUrl.empty()) Support::UrlGenerator::SetBaseUrl(run.contentUrl);

    Engine::Loop::SetReferenceResolution(run.tablet ? Engine::Vector2(1536, 2048)
                                                    : Engine::Vector2(1080, 1920));
    Engine::Init(OpenBackend(run));
    RegisterGame();

    int code = 0;
    switch (run.mode) {
    case RunDescription::Mode::Field:
        code = RunDevField(run);
        break;
    case RunDescription::Mode::Template:
        ShowTemplate(run.templatePath);
        code = RunFrames(run);
        break;
    case RunDescription::Mode::UiHarness:
        code = UI::Harness::Build(run.tablet, run.language) ? RunFrames(run) : 1;
        break;
    case RunDescription::Mode::Tour:
        code = UI::RunTour({run.tourDir, run.tablet, run.language});
        break;
    case RunDescription::Mode::Game:
        Engine::Loop::AddQuitHook([] { Engine::PlayerPrefs::Save(); });
        Tamrook::Analytics::AnalyticsActivator::Activate(); // before the first scene
        Engine::SceneManager::LoadScene(0);
        code = RunFrames(run);
        break;
    }
    // The tree and the service clients go before the engine's statics, so nothing outlives what
    // it relies on.
    Engine::SceneManager::DestroyAll();
    ShutdownServices();
    // The window and its device go now, not among the exit handlers: by then the graphics
    // driver's own statics may be gone, and handing the device's textures back would crash.
    Engine::Loop::SetBackend(nullptr);
    return code;
}

} // namespace

std::string FieldHelpText() {
    const std::string names = LayoutNamesText();
    const std::string content = QUILTRA_DEFAULT_CONTENT_DIR;
    return "Layouts for --field (" + Engine::Application::streamingAssetsPath() + "/Gameplay/fields):\n  " +
           (names.empty() ? "(none: the data folder has no layout list)" : names) +
           "\nPictures for --picture: any JPEG or PNG file or address. The bundled pictures are in\n  " +
           content +
           "/ (sort/sort<N>_960.jpg, collections/<pack>/<pack><N>_960.jpg; _480 are previews);\n"
           "  `quiltra-content serve --root " +
           content +
           " --port 8080` serves them as\n  http://127.0.0.1:8080/quiltracontent/sort/sort1_960.jpg\n";
}

int Start(const CommandLine& commandLine) {
    Engine::Platform::TuneAllocator();
    for (const auto& e : commandLine.errors)
        std::fprintf(stderr, "quiltra: %s (see --help)\n", e.c_str());
    if (!commandLine.errors.empty()) return 2;
    if (commandLine.help) {
        ApplyFolders(commandLine.run);
        std::printf("%s%s", UsageText().c_str(), FieldHelpText().c_str());
        return 0;
    }
    return Run(commandLine.run);
}

} // namespace Kestrim::Pazzim
