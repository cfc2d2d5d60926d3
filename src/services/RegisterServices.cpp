/*
 * Tells the engine which component types this layer has and how to put its process-wide state back
 * to the start. RegisterServices adds the types by name, then the advert driver commands and tour
 * stops, then pairs of a label and a function that resets one piece of state. The last of these is
 * ShutdownServices, so a reset and the process exit drop the service clients in the same way.
 */
#include "services/RegisterServices.h"

#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"
#include "services/ServiceSettings.h"
#include "services/ServicesTourStops.h"
#include "services/ads/AdDriverCommands.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUtils.h"
#include "services/ads/MediationSdk.h"
#include "services/ads/TestAdvertView.h"
#include "services/ads/TestBannerView.h"
#include "services/ads/TestMediationDebuggerView.h"
#include "services/analytics/AnalyticsServices.h"
#include "services/analytics/AnalyticsUtil.h"
#include "services/notifications/NotificationScheduler.h"
#include "services/thirdparty/Attribution.h"
#include "services/thirdparty/CloudServices.h"
#include "services/thirdparty/ConsentForm.h"
#include "services/thirdparty/ConsentView.h"
#include "services/thirdparty/SocialSdk.h"
#include "services/thirdparty/ThirdPartyManager.h"

namespace Kestrim::Pazzim {

void RegisterServices() {
    using Engine::ComponentRegistry::Add;
    // Two functions named Add are in scope in this method: calls with a type argument register a
    // component, the later ones without it register process state.
    Add<Tamrook::Ads::AdManager>("AdManager");
    Add<Tamrook::Ads::TestAdvertView>("TestAdvertView");
    Add<Tamrook::Ads::TestMediationDebuggerView>("TestMediationDebuggerView");
    Add<Tamrook::Ads::TestBannerView>("TestBannerView");
    Add<Tamrook::ThirdParty::ThirdPartyManager>("ThirdPartyManager");
    Add<Tamrook::ThirdParty::ConsentView>("ConsentView");
    Tamrook::Ads::RegisterAdDriverCommands();
    Tamrook::ThirdParty::AddServicesTourStops();

    using Engine::ProcessState::Add;
    using Tamrook::Analytics::AnalyticsUtil;
    // New static state in this layer needs an entry here too, or its value carries over past a
    // reset.
    Add("AnalyticsUtil.PrevTab, IsFirstSession and log marks", [] {
        AnalyticsUtil::PrevTab = "none";
        AnalyticsUtil::IsFirstSession = false;
        AnalyticsUtil::ResetLogMarks();
    });
    Add("analytics services (the local ones)", [] {
        Tamrook::Analytics::Services::SetPrimary(nullptr);
        Tamrook::Analytics::Services::SetCloud(nullptr);
    });
    // This also drops what start-up filled in from the command line and environment, leaving the
    // defaults of the struct.
    Add("outside-service settings (ad network, consent, app link, API key)",
        [] { Tamrook::ThirdParty::ServiceSettings::Reset(); });
    Add("AdManager class state (timer table, InterstitialTimer, Reward, Closed)",
        [] { Tamrook::Ads::AdManager::ResetClassState(); });
    Add("AdUtils main-thread queue and social revenue buffer", [] { Tamrook::Ads::AdUtils::Reset(); });
    Add("ad driver outcomes", [] { Tamrook::Ads::ResetAdDriverOutcomes(); });
    Add("outside-service clients (mediation, social, attribution, cloud, consent, notifications)",
        [] { ShutdownServices(); });
}

// The clients are listed by hand: one added to the layer must be added here as well, or it
// outlives both the reset and the shutdown.
void ShutdownServices() {
    Tamrook::Ads::Mediation::SetInstance(nullptr);
    Tamrook::ThirdParty::Social::SetInstance(nullptr);
    Tamrook::ThirdParty::Attribution::SetInstance(nullptr);
    Tamrook::ThirdParty::CloudServices::SetInstance(nullptr);
    Tamrook::ThirdParty::Consent::SetInstance(nullptr);
    Tamrook::Notifications::Scheduler::SetInstance(nullptr);
}

} // namespace Kestrim::Pazzim
