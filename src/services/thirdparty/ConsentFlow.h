#pragma once
// The splash scene's consent steps, then the outside services: the consent state is refreshed,
// the consent form shown when one is required, and then ThirdPartyManager.Initialize runs with the
// continuation (the splash loads the main scene there). Every answer of the consent service goes
// through the main-thread queue first; its errors are logged and never stop start-up.
#include <functional>
#include <string>

namespace Tamrook::ThirdParty {

class ConsentFlow {
public:
    static void Run(std::function<void()> continuation);

private:
    static void OnConsentInfoUpdated(const std::string& error, std::function<void()> continuation);
    static void StartServices(std::function<void()> continuation);
};

} // namespace Tamrook::ThirdParty
