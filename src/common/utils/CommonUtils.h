#pragma once
// Small helpers shared by many screens: coin and countdown texts, Unix seconds, the tablet
// test, the store page and the platform's API level.
#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/resources/Resources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrim::Utils {

class CommonUtils {
public:
    // Whole number with groups of three digits separated by one space: 1234567 -> "1 234 567".
    static std::string GetStringNumberFormat(int64_t number);
    // Whole seconds (rounded down) from 1970-01-01 00:00:00 to the date's own clock reading.
    static double ConvertToUnixTimestamp(const Engine::DateTime& date);
    static bool IsIPadDevice(); // screen height / width at most 1.6, or an "iPad" model
    static void GotoAppMarketRateUpPage();
    static int GetSDKInt(); // the device's Android API level

    // Opens the asset archive and loads the template "assets/bundles/prefabs/" + lower(name) +
    // ".prefab" from it. At once when `async` is false; otherwise over frames, calling back with the
    // template and waiting one more frame. An archive that does not open is logged and no callback runs.
    static Engine::Routine LoadAssetBundlePrefab(std::string archive, std::string name,
                                                 std::function<void(Engine::TemplatePtr)> callback,
                                                 bool async);

    // Unloads every open asset archive whose name contains `name` (with what was loaded from it
    // when `freeObjects`), then releases assets nobody holds and waits one frame.
    static Engine::Routine FreeBundle(std::string name, bool freeObjects);

    // "{0}", "{1}", ... replaced by the arguments; other text kept as it is.
    static std::string Format(const std::string& pattern, const std::vector<std::string>& args);
};

// The countdown rule shared by quests, events and tournaments: v rounded up to whole seconds, then
// h = floor(v / 3600), m = floor((v - 3600h) / 60), s = v - 60m - 3600h; minutes and seconds below
// 10 get a leading "0".
struct CountdownParts {
    int64_t hours = 0;
    int minutes = 0;
    int seconds = 0;
    std::string minutesPad; // "0" or empty
    std::string secondsPad;

    static CountdownParts From(double seconds);
    std::vector<std::string> Args() const; // {h, minutesPad, m, secondsPad, s} for "{0}".."{4}"
    std::string HoursText() const;         // "{0}h {1}{2}m {3}{4}s", the quest and event form
    std::string ClockText() const;         // "{0}:{1}{2}:{3}{4}", the tournament form
};

} // namespace Kestrim::Utils
