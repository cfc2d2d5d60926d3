#pragma once
// Owns the player's models for the whole run: the user model (coins, hints, rating version) and
// the inventory, reached as GameManager::instance()->User() and Inventory(). Created with the main
// scene and kept across scene loads; also sets the engine's frame-rate settings for the game.
#include "common/utils/SingletonBehaviour.h"
#include "player/models/IInventory.h"
#include "player/models/IUserModel.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"

#include <memory>

namespace Kestrim::Pazzim::Core::Managers {

class GameManager : public Utils::SingletonBehaviour<GameManager> {
public:
    static constexpr int TargetFrameRate = 60;

    // New user and inventory models (the inventory still to be loaded), then the frame settings.
    void Initialize();
    // Releases the user model's change listeners; the models stay readable.
    void Dispose();
    bool IsInitialized() const { return isInitialized; }

    // No vertical sync and 60 frames a second. Also applied each time focus returns after a pause.
    static void SetApplicationParams();

    // The models; empty before Initialize.
    std::shared_ptr<Models::Impl::IUserModel> User() const { return _userModel; }
    std::shared_ptr<Models::Impl::IInventory> Inventory() const { return _inventory; }

private:
    std::shared_ptr<Models::UserModel> _userModel;
    std::shared_ptr<Models::InventoryModel> _inventory;
    bool isInitialized = false;
};

} // namespace Kestrim::Pazzim::Core::Managers
