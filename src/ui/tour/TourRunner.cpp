#include "ui/tour/TourRunner.h"

#include "common/localization/StringTableService.h"
#include "common/tour/Tour.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "ui/harness/UiHarness.h"
#include "ui/tour/ContactSheet.h"
#include "ui/tour/TourScreen.h"

#include <cstdio>
#include <filesystem>

namespace Kestrim::Pazzim::UI {
namespace {
namespace fs = std::filesystem;
// The longest wait for a stop's ready hook; at the fixed step of 1/60 s, 60 frames are one second
// of game time.
constexpr int kReadyFrames = 60;

// The quit request is checked before every step, so a wait ends early once the application is
// asked to quit.
void Frames(int n) {
    for (int i = 0; i < n && !Engine::Application::QuitRequested(); ++i)
        Engine::Loop::Step();
}

// Screens whose archive is not in the data folder yet are opened as the stand-in.
void StandInForMissingScreens(ScreenNavigationManager& navigation) {
    for (const std::string& name : navigation.settings().ReplaceMissingTemplates(TourScreen::TemplateName))
        std::fprintf(stderr, "tour: %s is not built yet; a stand-in shows its states\n", name.c_str());
}

// Read from the selected locale rather than the options, whose language may be empty to mean the
// system's.
std::string LanguageCode() {
    const auto* locale = Tamrook::Localization::StringTableService::Instance().SelectedLocale();
    return locale ? locale->code : "";
}
} // namespace

int RunTour(const TourOptions& options) {
    std::error_code ec;
    fs::create_directories(options.dir, ec);
    if (ec) {
        std::fprintf(stderr, "quiltra: --tour: cannot make the folder %s: %s\n", options.dir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    // Frames of 1/60 s in a window too, so that every motion has ended when its shot is taken.
    Engine::Time::SetFixedStep(1.f / 60.f);
    const auto built = Harness::Build(options.tablet, options.language);
    if (!built) return 1;
    StandInForMissingScreens(*built->navigation);
    Tour::Stage stage;
    stage.root = built->root;
    stage.mainCanvas = built->ui->mainCanvas ? built->ui->mainCanvas->gameObject() : nullptr;
    stage.overlayCanvas = built->root->Find("OverlayCanvas");
    stage.tablet = options.tablet;
    stage.language = LanguageCode();
    Frames(2);

    std::vector<TourShot> shots;
    for (const Tour::Stop& stop : Tour::Stops()) {
        if (Engine::Application::QuitRequested()) break;
        if (stop.applies && !stop.applies(stage)) continue;
        if (stop.show) stop.show(stage);
        int waited = 0;
        // The hook is asked before each frame, so a stop that is up at once costs no frame here.
        // It is asked again after the loop and must bear repeated calls.
        while (stop.ready && !stop.ready() && waited++ < kReadyFrames)
            Frames(1);
        // A stop that is late is logged but still photographed.
        if (stop.ready && !stop.ready())
            std::fprintf(stderr, "tour: %s did not come up\n", stop.name.c_str());
        Frames(stop.settleFrames);
        const std::string file = (fs::path(options.dir) / (stop.name + ".png")).string();
        // Only shots that were saved reach the sheet, so it never refers to a file that failed to
        // write.
        if (Engine::Loop::backend()->Screenshot(file))
            shots.push_back({stop.name, file});
        else
            std::fprintf(stderr, "tour: cannot write %s\n", file.c_str());
        if (stop.hide) stop.hide(stage);
        Frames(2);
    }
    const std::string sheet = (fs::path(options.dir) / "sheet.png").string();
    const std::string heading =
        std::string("Quiltra tour - ") + (options.tablet ? "tablet" : "phone") + " - " + stage.language;
    const bool written = WriteContactSheet(shots, heading, sheet);
    std::printf("tour: %zu screenshots%s in %s\n", shots.size(), written ? " and sheet.png" : "",
                options.dir.c_str());
    return written ? 0 : 1;
}

} // namespace Kestrim::Pazzim::UI
