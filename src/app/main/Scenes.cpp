/*
 * Ties component names and scene numbers to the code that builds them. RegisterScenes adds the
 * components by name, then hands the scene manager one function for each of the scenes 0, 1 and 2,
 * and each of these goes through Build to load a template and instantiate it.
 */
#include "app/main/Scenes.h"

#include "app/main/Main.h"
#include "app/main/Quit.h"
#include "app/main/Splash.h"
#include "app/main/StandInScreen.h"
#include "app/main/StartupTourStops.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <string>

namespace Kestrim::Pazzim {
namespace {
void Build(const char* path) {
    const Engine::TemplatePtr scene = Engine::Resources::LoadTemplate(path);
    // A template that does not load and one that does not instantiate end in the same message; the
    // caller is not told and goes on.
    if (!scene || !scene->Instantiate())
        Engine::Debug::LogError(std::string("The scene template \"") + path +
                                "\" cannot be built (the error above says why)");
}
} // namespace

void RegisterScenes() {
    Engine::ComponentRegistry::Add<Splash>("Splash");
    Engine::ComponentRegistry::Add<Main>("Main");
    Engine::ComponentRegistry::Add<Quit>("Quit");
    Engine::ComponentRegistry::Add<StandInScreen>("StandInScreen");
    Engine::SceneManager::Register(0, [] { Build(SplashSceneTemplate); });
    Engine::SceneManager::Register(1, [] {
        Build(MainSceneTemplate);
        // Before the first screen is asked for (start-up's tenth step).
        if (auto* navigation = UI::ScreenNavigationManager::instance())
            StandInScreen::ServeMissingScreens(*navigation);
    });
    Engine::SceneManager::Register(2, [] { Build(QuitSceneTemplate); });
    AddStartupTourStops();
    // The flag is static and outlives any one Main, so its reset is registered here and puts it
    // back to false.
    Engine::ProcessState::Add("Main.NeedShowRateUpDialog", [] { Main::NeedShowRateUpDialog = false; });
}

} // namespace Kestrim::Pazzim
