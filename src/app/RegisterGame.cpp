/*
 * Registers every layer's components and the scenes on the first call, and does nothing on later
 * ones.
 */
#include "app/RegisterGame.h"

#include "app/DevBanners.h"
#include "app/main/Scenes.h"
#include "common/RegisterCommon.h"
#include "content/RegisterContent.h"
#include "engine/resources/Template.h"
#include "gameplay/RegisterGameplay.h"
#include "player/RegisterPlayer.h"
#include "services/RegisterServices.h"
#include "ui/RegisterUi.h"

namespace Kestrim::Pazzim {

void RegisterGame() {
    // The static's initialiser runs once, even with concurrent callers; if it throws, the next
    // call starts over from RegisterCommon.
    static const bool once = [] {
        RegisterCommon();
        RegisterServices();
        RegisterPlayer();
        RegisterContent();
        RegisterGameplay();
        RegisterUi();
        // The development views of start-up's own folder.
        Engine::ComponentRegistry::Add<DevBannerHarness>("DevBannerHarness");
        RegisterScenes();
        return true;
    }();
    (void)once;
}

} // namespace Kestrim::Pazzim
