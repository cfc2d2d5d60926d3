#include "app/main/Splash.h"

#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/SceneManager.h"
#include "services/thirdparty/ConsentFlow.h"

namespace Kestrim::Pazzim {

void Splash::Awake() {
    Engine::Application::SetBackgroundLoadingPriority(Engine::ThreadPriority::BelowNormal);
    // Every answer comes through the main-thread queue, which the outside-service manager of this
    // scene drains from its first frame on.
    const Engine::Ref<Splash> self(this);
    Tamrook::ThirdParty::ConsentFlow::Run(
        [self] {
            if (Splash* splash = self.get()) splash->StartCoroutine(splash->LoadMainScene());
        },
        *this, ConsentRefreshTimeoutSeconds);
}

Engine::Routine Splash::LoadMainScene() {
    co_await Engine::Seconds{LoadDelaySeconds};
    Engine::SceneManager::LoadSceneAsync(MainScene);
}

} // namespace Kestrim::Pazzim
