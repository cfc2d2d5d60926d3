#pragma once
// The splash scene's consent steps, then the outside services: the consent state is refreshed,
// the consent form shown when one is required, and then ThirdPartyManager.Initialize runs with the
// continuation (the splash loads the main scene there). Every answer of the consent service goes
// through the main-thread queue first; its errors are logged and never stop start-up. A refresh
// that does not answer in time is given up (logged): the services start without it, and its late
// answer, if one comes, is ignored. The form itself, once shown, waits for the player.
#include "engine/core/Behaviour.h"

#include <functional>
#include <memory>
#include <string>

namespace Tamrook::ThirdParty {

class ConsentFlow {
public:
    // Waits for the refresh as long as it takes.
    static void Run(std::function<void()> continuation);
    // Gives the refresh `refreshTimeoutSeconds` of `timer`'s time (a delayed call on it).
    static void Run(std::function<void()> continuation, Engine::Behaviour& timer,
                    float refreshTimeoutSeconds);

private:
    struct Pending; // one run: its continuation, whether the refresh answered or was given up
    static void Refresh(const std::shared_ptr<Pending>& pending);
    static void OnConsentInfoUpdated(const std::string& error, std::function<void()> continuation);
    static void StartServices(std::function<void()> continuation);
};

} // namespace Tamrook::ThirdParty
