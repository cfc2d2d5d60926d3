#pragma once
// The settings of the outside services' local implementations, filled by start-up from the command
// line and the environment: the test ad network's timing and fill rate, whether the consent form
// is taken as accepted, the deferred app link the social SDK hands out, and the primary analytics
// service's API key (a setting, never a literal at the call site; never logged).
#include <string>

namespace Tamrook::ThirdParty {

struct TestAdNetworkSettings {
    double fillRate = 1.0;         // share of loads that succeed (0 to 1)
    double loadDelaySeconds = 0.5; // from a load request to its answer, on the network's thread
    double advertSeconds = 5.0;    // countdown of a full-screen advert before it can be closed
    bool instant = false;          // adverts finish at once, watched to the end, without a view
    unsigned seed = 0;             // of the fill decisions; 0: a fresh seed each run
};

struct ServiceSettings {
    std::string primaryAnalyticsApiKey = BuiltInPrimaryAnalyticsApiKey();
    TestAdNetworkSettings testAds;
    bool consentPreAccepted = false; // the consent form counts as accepted without being shown
    bool cloudAvailable = true;      // the second service's dependency check succeeds
    std::string deferredAppLink;     // the URL the local social SDK reports as deferred app link

    static ServiceSettings& Current(); // the settings in force
    static void Reset();               // back to the defaults
    // The key issued for the app by the primary analytics service: the setting's default.
    static std::string BuiltInPrimaryAnalyticsApiKey();
    // The environment variable that replaces the key.
    static constexpr const char* ApiKeyVariable = "QUILTRA_PRIMARY_ANALYTICS_KEY";
};

} // namespace Tamrook::ThirdParty
