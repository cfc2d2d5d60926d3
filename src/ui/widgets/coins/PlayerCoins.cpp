#include "ui/widgets/coins/PlayerCoins.h"

#include "player/economy/GameShopManager.h"
#include "player/game/GameManager.h"
#include "player/models/UserModel.h"

namespace Kestrim::Pazzim::UI::Widgets {

std::shared_ptr<Core::Models::Impl::IUserModel> PlayerUser() {
    if (const auto* game = Core::Managers::GameManager::instance())
        if (auto user = game->User()) return user;
    // Start-up hands the shop the same model; a screen or popup built without start-up (tests, the
    // harness) reads the one its shop was given.
    if (const auto* shop = Core::Managers::GameShopManager::instance(); shop && shop->user) return shop->user;
    return std::make_shared<Core::Models::UserModel>();
}

} // namespace Kestrim::Pazzim::UI::Widgets
