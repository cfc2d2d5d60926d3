#pragma once
// The class-wide flags of the outside-service manager. They live in a base of their own so that
// the settings layer and analytics can read them without the manager; ThirdPartyManager derives
// from this and so exposes them as ThirdPartyManager::CLOUD_INITIALIZED and so on. The start
// values sit in one place (Values); Reset puts every flag back to them.
#include "engine/core/Clock.h"

namespace Tamrook::ThirdParty {

// The start values of every ThirdPartyFlags member.
struct ThirdPartyFlagValues {
    bool CLOUD_INITIALIZED = false;
    bool MEDIATION_INITIALIZED = false;
    bool CLOUD_MESSAGING_INITIALIZED = false;
    bool SOCIAL_INITIALIZED = false;
    bool REMOTE_CONFIG_FETCHED_AND_ACTIVATED = false;
    bool NEED_RELOAD_DATA_AFTER_RC_RECEIVED = false;
    Engine::DateTime InstallDate = Engine::DateTime::MinValue();
};

struct ThirdPartyFlags {
    using Values = ThirdPartyFlagValues;
    static inline Values values;

    static inline bool& CLOUD_INITIALIZED =
        values.CLOUD_INITIALIZED; // the second analytics service is started
    static inline bool& MEDIATION_INITIALIZED =
        values.MEDIATION_INITIALIZED; // the ad SDK reported itself initialised
    static inline bool& CLOUD_MESSAGING_INITIALIZED =
        values.CLOUD_MESSAGING_INITIALIZED;                             // push handlers registered
    static inline bool& SOCIAL_INITIALIZED = values.SOCIAL_INITIALIZED; // the social SDK start was requested
    static inline bool& REMOTE_CONFIG_FETCHED_AND_ACTIVATED = values.REMOTE_CONFIG_FETCHED_AND_ACTIVATED;
    static inline bool& NEED_RELOAD_DATA_AFTER_RC_RECEIVED =
        values.NEED_RELOAD_DATA_AFTER_RC_RECEIVED;                    // catalog texts changed
    static inline Engine::DateTime& InstallDate = values.InstallDate; // first-run time

    static void Reset() { values = Values{}; }
};

} // namespace Tamrook::ThirdParty
