#pragma once
// The class-wide flags of the start-up object Main (the table of process-wide flags). They live in
// a base of their own so that every layer can read and set them without including start-up; Main
// derives from this and so exposes them as Main::IsIPad and so on. The start values sit in one
// place (Values); Reset puts every flag back to them.
#include <string>

namespace Kestrim::Pazzim {

// The start values of every MainFlags member.
struct MainFlagValues {
    bool IsIPad = false;
    bool IsWinAnimation = false;
    std::string ShowRateUpPlace = "after_update";
    std::string DebugPreset = "none";
};

struct MainFlags {
    using Values = MainFlagValues;
    static inline Values values;

    static inline bool& IsIPad = values.IsIPad;                 // the tablet layout is used
    static inline bool& IsWinAnimation = values.IsWinAnimation; // a win animation runs; banners wait
    static inline std::string& ShowRateUpPlace =
        values.ShowRateUpPlace; // reason sent with the rate-the-game event
    static inline std::string& DebugPreset =
        values.DebugPreset; // debug builds: layout forced for the next puzzle

    static void Reset() { values = Values{}; }
};

} // namespace Kestrim::Pazzim
