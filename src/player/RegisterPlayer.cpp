#include "player/RegisterPlayer.h"

#include "engine/resources/Template.h"
#include "player/economy/GameShopManager.h"

namespace Kestrim::Pazzim {

void RegisterPlayer() {
    Engine::ComponentRegistry::Add<Core::Managers::GameShopManager>("GameShopManager");
}

} // namespace Kestrim::Pazzim
