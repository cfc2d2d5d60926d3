#pragma once
// The splash scene's object: lowers the priority of background loading, asks for advertising
// consent (the consent form on the first run), starts the outside services and then loads the main
// scene a quarter second later. A consent refresh that never answers is given up after
// ConsentRefreshTimeoutSeconds, so the game never hangs on the splash.
#include "engine/core/Behaviour.h"

namespace Kestrim::Pazzim {

class Splash : public Engine::Behaviour {
public:
    static constexpr float LoadDelaySeconds = 0.25f;
    static constexpr float ConsentRefreshTimeoutSeconds = 5;
    static constexpr int MainScene = 1;

    Engine::Routine LoadMainScene();

protected:
    void Awake() override;
};

} // namespace Kestrim::Pazzim
