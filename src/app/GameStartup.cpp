/*
 * Fills the engine's registries and then starts the game from them. RegisterStartup adds the
 * component types, solver commands and three scenes with empty bodies; StartGame loads scene 0, so
 * it has to come after that. ApplyLaunchOptions runs between the two when the content address must
 * be in force before the first scene.
 */
#include "app/GameStartup.h"

#include "app/DevField.h"
#include "common/localization/LocalizationManager.h"
#include "common/sound/SoundManager.h"
#include "common/utils/CoroutineManager.h"
#include "content/UrlGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "engine/ui/Widgets.h"
#include "gameplay/RegisterGameplayComponents.h"
#include "gameplay/solver/SolverCommands.h"
#include "ui/widgets/Preloader.h"

namespace Kestrim::Pazzim {
namespace {
void RegisterAppComponents() {
    using Engine::ComponentRegistry::Add;
    // The registered name is a string of its own, so renaming the C++ class leaves it unchanged.
    Add<Sound::Managers::SoundManager>("SoundManager");
    Add<Tamrook::Localization::LocalizationManager>("LocalizationManager");
    Add<Kestrim::Utils::CoroutineManager>("CoroutineManager");
    Add<UI::Widgets::Preloader>("Preloader");
}
} // namespace

void RegisterStartup() {
    Engine::UI::RegisterWidgets();
    Gameplay::RegisterGameplayComponents();
    Gameplay::Solver::RegisterSolverCommands();
    RegisterAppComponents();
    // The three scenes; their contents arrive with the start-up sequence.
    for (int scene = 0; scene < 3; ++scene)
        Engine::SceneManager::Register(scene, [] {});
    RegisterDevField();
}

void ApplyLaunchOptions(const LaunchOptions& o) {
    // An empty address keeps the generator's current base.
    if (!o.contentUrl.empty()) Support::UrlGenerator::SetBaseUrl(o.contentUrl);
    // Each call adds another hook.
    Engine::Loop::AddQuitHook([] { Engine::PlayerPrefs::Save(); });
}

void StartGame(const LaunchOptions&) {
    Engine::SceneManager::LoadScene(0);
}

} // namespace Kestrim::Pazzim
