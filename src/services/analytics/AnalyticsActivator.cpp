/*
 * Collects the launch settings for primary analytics in one structure and hands it to the current
 * primary service, creating that service if none exists yet.
 */
#include "services/analytics/AnalyticsActivator.h"

#include "common/Constants.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ServiceSettings.h"
#include "services/analytics/AnalyticsServices.h"

namespace Tamrook::Analytics {

void AnalyticsActivator::Activate() {
    PrimaryActivation activation;
    activation.apiKey = ThirdParty::ServiceSettings::Current().primaryAnalyticsApiKey;
    activation.crashReporting = true;
    activation.sessionTimeoutSeconds = 300;
    activation.locationTracking = false;
    activation.logging = Kestrim::Pazzim::Constants::DEBUG_BUILD;
    // Only the key's presence counts, so this must run before the current launch stores it.
    activation.appUpdated = Engine::PlayerPrefs::HasKey(Kestrim::Pazzim::Constants::FirstStart);
    activation.dataSending = true;
    Services::Primary().Activate(activation);
}

} // namespace Tamrook::Analytics
