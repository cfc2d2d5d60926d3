#pragma once
// Debug-only switches and the timings shown by the debug overlay. The start values sit in one
// place (Values); Reset puts every switch back to them.
#include "engine/core/Clock.h"

namespace Kestrim::Utils {

// The start values of every DebugUtils member.
struct DebugUtilsValues {
    bool AdsDisabledDebug = false;
    bool InterDisabledDebug = false;
    bool IsMarketing = false;
    bool DebugNeedShowAllDaily = false;
    bool DebugImageGameplay = false;
    Engine::DateTime debugStartLoadingTime, debugFinishLoadingTime;
    Engine::DateTime debugStartInterLoadingTime, debugFinishInterLoadingTime;
};

struct DebugUtils {
    using Values = DebugUtilsValues;
    static inline Values values;

    static inline bool& AdsDisabledDebug = values.AdsDisabledDebug;     // no adverts are requested
    static inline bool& InterDisabledDebug = values.InterDisabledDebug; // no interstitial adverts
    static inline bool& IsMarketing = values.IsMarketing;
    static inline bool& DebugNeedShowAllDaily = values.DebugNeedShowAllDaily;
    static inline bool& DebugImageGameplay = values.DebugImageGameplay;
    static inline Engine::DateTime& debugStartLoadingTime = values.debugStartLoadingTime; // start-up load
    static inline Engine::DateTime& debugFinishLoadingTime = values.debugFinishLoadingTime;
    static inline Engine::DateTime& debugStartInterLoadingTime =
        values.debugStartInterLoadingTime; // interstitial
    static inline Engine::DateTime& debugFinishInterLoadingTime = values.debugFinishInterLoadingTime;

    static void Reset() { values = Values{}; }
};

} // namespace Kestrim::Utils
