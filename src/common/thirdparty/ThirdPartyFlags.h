#pragma once
// The class-wide flags of the outside-service manager. They live in a base of their own so that
// the settings layer and analytics can read them without the manager; ThirdPartyManager derives
// from this and so exposes them as ThirdPartyManager::CLOUD_INITIALIZED and so on.
#include "engine/core/Clock.h"

namespace Tamrook::ThirdParty {

struct ThirdPartyFlags {
    static inline bool CLOUD_INITIALIZED = false;           // the second analytics service is started
    static inline bool MEDIATION_INITIALIZED = false;       // the ad SDK reported itself initialised
    static inline bool CLOUD_MESSAGING_INITIALIZED = false; // push-message handlers are registered
    static inline bool SOCIAL_INITIALIZED = false;          // the social SDK start was requested
    static inline bool REMOTE_CONFIG_FETCHED_AND_ACTIVATED = false;
    static inline bool NEED_RELOAD_DATA_AFTER_RC_RECEIVED = false;             // catalog texts changed
    static inline Engine::DateTime InstallDate = Engine::DateTime::MinValue(); // first-run time
};

} // namespace Tamrook::ThirdParty
