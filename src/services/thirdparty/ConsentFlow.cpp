#include "services/thirdparty/ConsentFlow.h"

#include "engine/core/Log.h"
#include "services/ads/AdUtils.h"
#include "services/thirdparty/ConsentForm.h"
#include "services/thirdparty/ThirdPartyManager.h"

namespace Tamrook::ThirdParty {

void ConsentFlow::Run(std::function<void()> continuation) {
    Consent::Instance().RequestConsentInfoUpdate(false, [continuation](const std::string& error) {
        Ads::AdUtils::CallEventInMainThread(
            [error, continuation] { OnConsentInfoUpdated(error, continuation); });
    });
}

void ConsentFlow::OnConsentInfoUpdated(const std::string& error, std::function<void()> continuation) {
    if (!error.empty()) {
        Engine::Debug::LogError("Consent refresh failed: " + error);
        StartServices(std::move(continuation));
        return;
    }
    Consent::Instance().LoadAndShowConsentFormIfRequired([continuation](const std::string& formError) {
        Ads::AdUtils::CallEventInMainThread([formError, continuation] {
            if (!formError.empty()) Engine::Debug::LogError("Consent form failed: " + formError);
            StartServices(continuation);
        });
    });
}

void ConsentFlow::StartServices(std::function<void()> continuation) {
    if (auto* manager = ThirdPartyManager::instance()) {
        manager->Initialize(std::move(continuation));
        return;
    }
    Engine::Debug::LogError("Consent: no ThirdPartyManager to start the outside services");
    if (continuation) continuation();
}

} // namespace Tamrook::ThirdParty
