/*
 * Chains the consent refresh, the form and the start of the outside services, with each step
 * launching the next from its callback. One shared Pending record ties a run's refresh answer to
 * its optional time-out, and whichever comes first decides how the run goes on. Errors and the
 * time-out lead straight to StartServices, so the continuation is still passed on.
 */
#include "services/thirdparty/ConsentFlow.h"

#include "engine/core/Log.h"
#include "services/ads/AdUtils.h"
#include "services/thirdparty/ConsentForm.h"
#include "services/thirdparty/ThirdPartyManager.h"

namespace Tamrook::ThirdParty {

// Shared by the refresh callback and the timer, and kept alive by both. At most one flag gets set:
// each side checks the other's flag before setting its own, which keeps the services from being
// started twice in a run.
struct ConsentFlow::Pending {
    std::function<void()> continuation;
    bool answered = false;
    bool givenUp = false;
};

void ConsentFlow::Run(std::function<void()> continuation) {
    Refresh(std::make_shared<Pending>(Pending{std::move(continuation)}));
}

void ConsentFlow::Run(std::function<void()> continuation, Engine::Behaviour& timer,
                      float refreshTimeoutSeconds) {
    auto pending = std::make_shared<Pending>(Pending{std::move(continuation)});
    Refresh(pending);
    timer.Invoke("ConsentRefreshTimeout", refreshTimeoutSeconds, [pending, refreshTimeoutSeconds] {
        if (pending->answered) return;
        pending->givenUp = true;
        // The cast drops the fraction, so a limit of 7.5 is logged as 7 s.
        Engine::Debug::LogError("Consent refresh did not answer within " +
                                std::to_string(static_cast<int>(refreshTimeoutSeconds)) +
                                " s; the outside services start without it");
        StartServices(pending->continuation);
    });
}

void ConsentFlow::Refresh(const std::shared_ptr<Pending>& pending) {
    Consent::Instance().RequestConsentInfoUpdate(false, [pending](const std::string& error) {
        // The error is captured by value because the reference may not outlive the service's
        // callback. givenUp is checked inside the queued call, so a time-out that happens while
        // the answer waits in the queue still wins.
        Ads::AdUtils::CallEventInMainThread([error, pending] {
            if (pending->givenUp) {
                Engine::Debug::LogWarning(
                    "Consent refresh answered after its time-out; the answer is ignored");
                return;
            }
            // Set before the form is opened: the time-out limits only the refresh, and must not
            // start the services while the player is still reading the form.
            pending->answered = true;
            OnConsentInfoUpdated(error, pending->continuation);
        });
    });
}

void ConsentFlow::OnConsentInfoUpdated(const std::string& error, std::function<void()> continuation) {
    if (!error.empty()) {
        Engine::Debug::LogError("Consent refresh failed: " + error);
        // A failed refresh skips the form for this run.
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
    // Without a manager nobody else would run the continuation, and start-up would stop here.
    if (continuation) continuation();
}

} // namespace Tamrook::ThirdParty
