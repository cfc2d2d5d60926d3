/*
 * Builds the two player models and applies the frame settings, raising the initialized flag last.
 * The inventory model has no entries until its Load is called.
 */
#include "player/game/GameManager.h"

#include "engine/core/QualitySettings.h"

namespace Kestrim::Pazzim::Core::Managers {

void GameManager::Initialize() {
    _userModel = std::make_shared<Models::UserModel>();
    _inventory = std::make_shared<Models::InventoryModel>();
    SetApplicationParams();
    isInitialized = true;
}

void GameManager::Dispose() {
    // The test lets Dispose run before Initialize has made a model.
    if (_userModel) _userModel->InternalDispose();
    isInitialized = false;
}

void GameManager::SetApplicationParams() {
    Engine::QualitySettings::SetVSyncCount(0);
    Engine::QualitySettings::SetTargetFrameRate(TargetFrameRate);
}

} // namespace Kestrim::Pazzim::Core::Managers
