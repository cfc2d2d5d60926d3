/*
 * Fills the engine's registries for the player layer in one pass of plain calls. Component types
 * are added under their class names, commands and tour stops through their own functions, and
 * three static members through callbacks that clear them. No step uses the result of another.
 */
#include "player/RegisterPlayer.h"

#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"
#include "player/PlayerCommands.h"
#include "player/achievements/AchievementsManager.h"
#include "player/economy/GameShopManager.h"
#include "player/game/GameManager.h"
#include "player/notifications/BannerTourStops.h"
#include "player/notifications/InGameNotificationBackground.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "player/tournaments/TournamentCommands.h"
#include "player/tournaments/TournamentsManager.h"

namespace Kestrim::Pazzim {

void RegisterPlayer() {
    using namespace Core::Managers;
    using Tamrook::Tournaments::TournamentsManager;
    Engine::ComponentRegistry::Add<GameManager>("GameManager");
    Engine::ComponentRegistry::Add<GameShopManager>("GameShopManager");
    Engine::ComponentRegistry::Add<AchievementsManager>("AchievementsManager");
    Engine::ComponentRegistry::Add<TournamentsManager>("TournamentsManager");
    Engine::ComponentRegistry::Add<InGameNotificationsManager>("InGameNotificationsManager");
    Engine::ComponentRegistry::Add<InGameNotification>("InGameNotification");
    Engine::ComponentRegistry::Add<InGameNotificationBackground>("InGameNotificationBackground");
    RegisterPlayerCommands();
    Tamrook::Tournaments::RegisterTournamentCommands();
    RegisterBannerTourStops();

    // These members are static, so they outlive the managers and banners that use them. Each
    // callback puts one back to zero, false or empty; another static that needs clearing wants its
    // own entry here.
    Engine::ProcessState::Add("AchievementsManager.QuestTimer", [] { AchievementsManager::QuestTimer = 0; });
    Engine::ProcessState::Add("TournamentsManager.ProcessingRequest",
                              [] { TournamentsManager::ProcessingRequest = false; });
    Engine::ProcessState::Add("InGameNotification.OnItemSelected",
                              [] { InGameNotification::OnItemSelected.Clear(); });
}

} // namespace Kestrim::Pazzim
