#pragma once
// Starts the outside services in their fixed order while the splash scene is up (the second
// service with remote configuration and push messaging, the ad SDK behind its device gate, the
// social SDK), fetches and activates the remote configuration in the background, keeps the
// class-wide flags that tell the game which services are ready (ThirdPartyFlags), and drains the
// main-thread queue once a frame for the whole run. Created with the splash scene; survives scene
// loads.
#include "common/thirdparty/ThirdPartyFlags.h"
#include "common/utils/SingletonBehaviour.h"
#include "services/thirdparty/CloudServices.h"

#include <functional>

namespace Tamrook::ThirdParty {

class ThirdPartyManager : public Kestrim::Utils::SingletonBehaviour<ThirdPartyManager>,
                          public ThirdPartyFlags {
public:
    static constexpr const char* InterstitialTimersKey = "interstitial_timers_settings";

    // Runs the start-up routine; `callback` runs when it ends (the splash then loads the main scene).
    void Initialize(std::function<void()> callback);
    // Unregisters the push-message handlers when they were registered (main scene tear-down).
    void Clear();
    // Starts the ad SDK, or skips it on small or old devices and runs `onInitialized` at once.
    void InitializeAdvertize(std::function<void()> onInitialized);
    // Hands the remote interstitial timer table to the ad manager.
    void ApplyInterstitialTimers();
    void InitSocial(std::function<void()> callback);

    // Whether a device of this memory and Android API level runs the ad SDK.
    static bool AdvertsSupported(int systemMemoryMb, int apiLevel);

    // After an activation: the A/B groups applied (each change reported as "ab_group"), the fetch's
    // finish recorded, REMOTE_CONFIG_FETCHED_AND_ACTIVATED set and the values cached into the
    // settings layer. False when caching stopped at a value that could not be read (reported).
    static bool ApplyActivatedValues();

protected:
    void Update() override;
    void OnInstanceDestroy() override;

private:
    Engine::Routine StartupRoutine(std::function<void()> callback);
    void InitializeCloudServices();
    void OnDependencies(DependencyStatus status);
    void FetchDataAsync();
    void FetchComplete();
    void ReadRCParams();
    void OnSocialInitComplete();
    void TrackSocialAppInstall();

    std::function<void()> _callback; // completion of the social SDK start
    bool messagingHandlersRegistered = false;
};

} // namespace Tamrook::ThirdParty
