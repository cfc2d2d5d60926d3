#include "ui/widgets/coins/PlayerCoins.h"

#include "player/economy/GameShopManager.h"
#include "player/models/UserModel.h"

namespace Kestrim::Pazzim::UI::Widgets {

std::shared_ptr<Core::Models::Impl::IUserModel> PlayerUser() {
    if (const auto* shop = Core::Managers::GameShopManager::instance(); shop && shop->user) return shop->user;
    return std::make_shared<Core::Models::UserModel>();
}

} // namespace Kestrim::Pazzim::UI::Widgets
