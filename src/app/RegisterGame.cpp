#include "app/RegisterGame.h"

#include "app/DevBanners.h"
#include "common/RegisterCommon.h"
#include "content/RegisterContent.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Template.h"
#include "gameplay/RegisterGameplay.h"
#include "player/RegisterPlayer.h"
#include "services/RegisterServices.h"
#include "ui/RegisterUi.h"

namespace Kestrim::Pazzim {

void RegisterGame() {
    static const bool once = [] {
        RegisterCommon();
        RegisterServices();
        RegisterPlayer();
        RegisterContent();
        RegisterGameplay();
        RegisterUi();
        // The development views of start-up's own folder.
        Engine::ComponentRegistry::Add<DevBannerHarness>("DevBannerHarness");
        // The three scenes (0 splash, 1 main, 2 quit); their contents arrive with the start-up
        // sequence.
        for (int scene = 0; scene < 3; ++scene)
            Engine::SceneManager::Register(scene, [] {});
        return true;
    }();
    (void)once;
}

} // namespace Kestrim::Pazzim
