#pragma once
// Debug-only switches and the timings shown by the debug overlay.
#include "engine/core/Clock.h"

namespace Kestrim::Utils {

struct DebugUtils {
    static inline bool AdsDisabledDebug = false;   // no adverts are requested
    static inline bool InterDisabledDebug = false; // no interstitial adverts
    static inline bool IsMarketing = false;
    static inline bool DebugNeedShowAllDaily = false;
    static inline bool DebugImageGameplay = false;
    static inline Engine::DateTime debugStartLoadingTime; // start-up load
    static inline Engine::DateTime debugFinishLoadingTime;
    static inline Engine::DateTime debugStartInterLoadingTime; // interstitial loading
    static inline Engine::DateTime debugFinishInterLoadingTime;
};

} // namespace Kestrim::Utils
