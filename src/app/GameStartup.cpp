#include "app/GameStartup.h"

#include "app/DevField.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Kestrim::Pazzim {

void RegisterStartup() {
    // The three scenes; their contents arrive with the start-up sequence.
    for (int scene = 0; scene < 3; ++scene) Engine::SceneManager::Register(scene, [] {});
    RegisterDevField();
}

void ApplyLaunchOptions(const LaunchOptions&) {
    Engine::Loop::AddQuitHook([] { Engine::PlayerPrefs::Save(); });
}

void StartGame(const LaunchOptions&) { Engine::SceneManager::LoadScene(0); }

} // namespace Kestrim::Pazzim
