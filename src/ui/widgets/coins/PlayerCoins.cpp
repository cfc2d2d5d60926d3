/*
 * Asks the game manager for its user first; each call that gets none builds a separate model, so
 * fallback results share no object.
 */
#include "ui/widgets/coins/PlayerCoins.h"

#include "player/game/GameManager.h"
#include "player/models/UserModel.h"

namespace Kestrim::Pazzim::UI::Widgets {

std::shared_ptr<Core::Models::Impl::IUserModel> PlayerUser() {
    if (const auto* game = Core::Managers::GameManager::instance())
        if (auto user = game->User()) return user;
    return std::make_shared<Core::Models::UserModel>();
}

} // namespace Kestrim::Pazzim::UI::Widgets
