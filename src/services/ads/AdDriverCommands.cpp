/*
 * Gives the driver commands to start the outside services, show adverts and banners, wait for a
 * condition and skip a test advert. Each command reads its request once and returns a step, which
 * is called with a frame number and answers done, failed or wait. Results of advert callbacks
 * gather in one shared Outcomes object, so one command can make a request and a later ad_status or
 * ad_wait can read how it ended. Successful commands answer with the same Status object.
 */
#include "services/ads/AdDriverCommands.h"

#include "common/remoteconfig/RemoteConfigUtil.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "engine/core/GameObject.h"
#include "engine/driver/Driver.h"
#include "services/ads/AdManager.h"
#include "services/ads/TestAdNetwork.h"
#include "services/ads/TestAdvertView.h"
#include "services/ads/TestBannerView.h"
#include "services/thirdparty/ConsentFlow.h"
#include "services/thirdparty/ConsentForm.h"
#include "services/thirdparty/ThirdPartyManager.h"

namespace Tamrook::Ads {
namespace {
using Engine::Driver::Outcome;
using nlohmann::json;

// What the requests made through the driver ended with.
struct Outcomes {
    bool servicesStarted = false; // the continuation of services_start ran
    // These add up over all requests until ResetAdDriverOutcomes, so compare a count with its
    // earlier value instead of expecting 1.
    int rewards = 0, closes = 0, interstitialCloses = 0, shows = 0;
    std::string lastRewarded = "none"; // "reward", "closed" or "pending"
};
Outcomes outcomes;

// Null when no mediation client exists or when it is not the test network. HasInstance is asked
// first so that a mere status query does not go on to Instance.
TestAdNetwork* TestNetwork() {
    if (!Mediation::HasInstance()) return nullptr;
    return dynamic_cast<TestAdNetwork*>(&Mediation::Instance());
}

// Switches the named object off while an advert shows and back on at its end.
std::function<void(bool)> Switcher(const json& request) {
    // Without "disable" the result is a function that does nothing, so callers can call it
    // unconditionally.
    const std::string locator = request.value("disable", "");
    if (locator.empty()) return [](bool) {};
    // Located once, before the advert shows, and held as a Ref: the object may be destroyed while
    // the advert is up, and then switching it back on does nothing.
    const Engine::Ref<Engine::GameObject> target(Engine::Driver::Locate(locator));
    return [target](bool on) {
        if (auto* o = target.get()) o->SetActive(on);
    };
}

// Members that need a manager, a test network or a banner are left out when there is none, so a
// reader must allow for missing names. "initialized" is the exception: it starts as false and is
// overwritten.
json Status() {
    json status = {{"initialized", false},
                   {"mediation", ThirdParty::ThirdPartyFlags::MEDIATION_INITIALIZED},
                   {"cloud", ThirdParty::ThirdPartyFlags::CLOUD_INITIALIZED},
                   {"remoteConfig", ThirdParty::ThirdPartyFlags::REMOTE_CONFIG_FETCHED_AND_ACTIVATED},
                   {"fetchStatus", Kestrim::Pazzim::RemoteConfigUtil::FetchStatus},
                   {"consent", ThirdParty::ToString(ThirdParty::Consent::Instance().consentStatus())},
                   {"servicesStarted", outcomes.servicesStarted},
                   {"interstitialTimer", AdManager::InterstitialTimer},
                   {"rewards", outcomes.rewards},
                   {"closes", outcomes.closes},
                   {"interstitialCloses", outcomes.interstitialCloses},
                   {"shows", outcomes.shows},
                   {"lastRewarded", outcomes.lastRewarded}};
    if (auto* ads = AdManager::instance()) {
        status["initialized"] = ads->IsInitialized();
        status["rewardedReady"] = ads->IsReardedAvailable("default");
        // The mediation client is not asked about an interstitial until the manager is
        // initialized.
        status["interstitialReady"] =
            ads->IsInitialized() && Mediation::Instance().IsInterstitialReady(ads->InterstitialAndroid);
        status["scheduled"] = ads->IsScheduled();
        status["bannerCreated"] = ads->IsBannerInitialized();
        status["debugInfo"] = ads->GetDebugInfo();
    }
    if (auto* network = TestNetwork()) {
        status["instant"] = network->settings().instant;
        status["userConsent"] = network->hasUserConsent();
        if (auto* view = network->advertOnScreen())
            status["advertOnScreen"] = {{"rewarded", view->rewarded()}, {"remaining", view->remaining()}};
        if (auto* ads = AdManager::instance(); ads && network->banner(ads->BannerAndroid))
            status["bannerVisible"] = network->banner(ads->BannerAndroid)->visible();
    }
    return status;
}

// Sets `ads` and returns a failure when there is no manager. Callers test the `failure` member and
// go on when it is unset; the Done returned here is not their own answer.
Outcome RequireManager(AdManager*& ads) {
    ads = AdManager::instance();
    if (!ads) return Outcome::Fail("notFound", "no AdManager exists");
    return Outcome::Done();
}

void RegisterStart() {
    Engine::Driver::RegisterCommand("services_start", [](const json& request) {
        const bool wait = request.value("wait", true);
        const int frames = request.value("frames", 600);
        // The step is mutable because `requested` must last from one call to the next, so that the
        // services are started once and later calls just check for the end.
        return [wait, frames, requested = false](const json&, int frame) mutable {
            if (!requested) {
                if (!ThirdParty::ThirdPartyManager::instance())
                    return Outcome::Fail("notFound", "no ThirdPartyManager exists");
                requested = true;
                ThirdParty::ConsentFlow::Run([] { outcomes.servicesStarted = true; });
                // Without waiting, the status shows the moment after the request; ad_wait with
                // "started" can follow up on it.
                if (!wait) return Outcome::Done(Status());
            }
            // Checked before the limit, so a start seen on the last frame still counts. With 600
            // frames, calls up to frame 599 wait and frame 600 fails.
            if (outcomes.servicesStarted) return Outcome::Done(Status());
            return frame < frames ? Outcome::Wait()
                                  : Outcome::Fail("timeout", "the services did not start (is the consent "
                                                             "form waiting for an answer?)");
        };
    });
}

void RegisterRequests() {
    Engine::Driver::RegisterCommand("ad_show_rewarded", [](const json& request) {
        const std::string place = request.value("place", "cheats");
        const bool wait = request.value("wait", false);
        auto switcher = Switcher(request);
        return [place, wait, switcher, requested = false](const json&, int) mutable {
            AdManager* ads = nullptr;
            if (auto missing = RequireManager(ads); missing.failure) return missing;
            if (!requested) {
                requested = true;
                // Replaces the result of an earlier advert, which would otherwise end the wait
                // below at once.
                outcomes.lastRewarded = "pending";
                ads->ShowRewardedFor(place, [switcher] {
                    ++outcomes.shows;
                    switcher(false);
                });
                // The reward and the close are counted separately, but both write lastRewarded, so
                // the later of the two decides its value. Either one ends the wait and switches
                // the named object back on.
                AdManager::Reward.Add([switcher] {
                    ++outcomes.rewards;
                    outcomes.lastRewarded = "reward";
                    switcher(true);
                });
                AdManager::Closed.Add([switcher] {
                    ++outcomes.closes;
                    outcomes.lastRewarded = "closed";
                    switcher(true);
                });
                if (!wait) return Outcome::Done(Status());
            }
            if (outcomes.lastRewarded == "pending") return Outcome::Wait();
            return Outcome::Done(Status());
        };
    });
    Engine::Driver::RegisterCommand("ad_show_interstitial", [](const json& request) {
        const std::string place = request.value("place", "start");
        auto switcher = Switcher(request);
        return [place, switcher](const json&, int) {
            AdManager* ads = nullptr;
            if (auto missing = RequireManager(ads); missing.failure) return missing;
            // This command does not wait for the advert to end: "shown" is what the manager
            // returned, and the close appears later as a higher interstitialCloses.
            const bool shown = ads->ShowInterstitial(
                place,
                [switcher] {
                    ++outcomes.shows;
                    switcher(false);
                },
                [switcher] {
                    ++outcomes.interstitialCloses;
                    switcher(true);
                });
            // Taken after the call, so callbacks that ran inside it are already counted.
            json result = Status();
            result["shown"] = shown;
            return Outcome::Done(result);
        };
    });
    Engine::Driver::RegisterCommand("ad_banner", [](const json& request) {
        const std::string action = request.value("action", "show");
        return [action](const json&, int) {
            AdManager* ads = nullptr;
            // The manager is checked before the action, so without one even an unknown action
            // answers notFound.
            if (auto missing = RequireManager(ads); missing.failure) return missing;
            if (action == "show")
                ads->ShowBanner();
            else if (action == "hide")
                ads->HideBanner();
            else if (action == "destroy")
                ads->DestroyBanner();
            else if (action == "load")
                ads->LoadBanner();
            else
                return Outcome::Fail("badArguments", "action is show, hide, destroy or load");
            return Outcome::Done(Status());
        };
    });
}

void RegisterWaits() {
    Engine::Driver::RegisterCommand(
        "ad_status", [](const json&) { return [](const json&, int) { return Outcome::Done(Status()); }; });
    // Polls one named condition per call, 600 frames at most unless the request says otherwise.
    Engine::Driver::RegisterCommand("ad_wait", [](const json& request) {
        const std::string until = request.value("until", "rewarded_ready");
        const int frames = request.value("frames", 600);
        return [until, frames](const json&, int frame) {
            // Looked up on each call, so the manager may appear during the wait; until then its
            // conditions count as not reached and the command does not fail.
            auto* ads = AdManager::instance();
            const bool initialized = ads && ads->IsInitialized();
            // For "outcome", anything but "pending" counts, so it is reached at once when no
            // rewarded advert was requested, as lastRewarded starts as "none".
            bool reached = false;
            if (until == "started")
                reached = outcomes.servicesStarted;
            else if (until == "initialized")
                reached = initialized;
            else if (until == "rewarded_ready")
                reached = initialized && ads->IsReardedAvailable("default");
            else if (until == "interstitial_ready")
                reached = initialized && Mediation::Instance().IsInterstitialReady(ads->InterstitialAndroid);
            else if (until == "remote_config") // fetched and activated, or failed
                reached = ThirdParty::ThirdPartyFlags::REMOTE_CONFIG_FETCHED_AND_ACTIVATED ||
                          Kestrim::Pazzim::RemoteConfigUtil::FetchStatus == "Error" ||
                          Kestrim::Pazzim::RemoteConfigUtil::FetchStatus == "Invalid" ||
                          Kestrim::Pazzim::RemoteConfigUtil::FetchStatus == "Throttled";
            else if (until == "outcome")
                reached = outcomes.lastRewarded != "pending";
            else
                return Outcome::Fail("badArguments", "until is started, initialized, rewarded_ready, "
                                                     "interstitial_ready, remote_config or outcome");
            // Tested before the limit, so frames = 0 still makes one check.
            if (reached) return Outcome::Done(Status());
            return frame < frames ? Outcome::Wait()
                                  : Outcome::Fail("timeout", until + " not reached after " +
                                                                 std::to_string(frames) + " frames");
        };
    });
    Engine::Driver::RegisterCommand("ad_skip", [](const json&) {
        return [](const json&, int) {
            auto* network = TestNetwork();
            // A client other than the test network gives the same failure as an empty screen.
            if (!network || !network->SkipAdvert())
                return Outcome::Fail("notFound", "no test advert is on screen");
            return Outcome::Done(Status());
        };
    });
}
} // namespace

void RegisterAdDriverCommands() {
    RegisterStart();
    RegisterRequests();
    RegisterWaits();
}

// Callbacks still registered write to this same object, so an advert that ends after the reset
// counts in the new totals.
void ResetAdDriverOutcomes() {
    outcomes = {};
}

} // namespace Tamrook::Ads
