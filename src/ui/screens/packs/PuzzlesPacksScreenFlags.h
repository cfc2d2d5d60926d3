#pragma once
// The class-wide values of the packs screen: the tab shown, the pack last opened, the scroll
// position of each tab, and the flags by which the level flow and the event popup say how the
// screen opens after a level. They outlive the screen (it is destroyed and made again while the
// game runs); PuzzlesPacksScreen derives from this, so PuzzlesPacksScreen::ReturnFromEvent and
// PuzzlesPacksScreenFlags::ReturnFromEvent are the same value. Reset puts every one back.
namespace Kestrim::Pazzim::UI::Screens {

enum class ScreenState { MAIN = 0, CATALOG = 1, PACK = 2 };

// The start values of every PuzzlesPacksScreenFlags member.
struct PuzzlesPacksScreenValues {
    ScreenState currentScreenState = ScreenState::MAIN;
    int lastShowedPack = -1; // id of the pack last opened or unlocked
    // Scroll positions of the lists, 0 at the top and 1 at the bottom.
    float lastMainNormalizedPosition = 0, lastCatalogNormalizedPosition = 0, lastPackNormalizedPosition = 0;
    bool ReturnFromEvent = false;            // an event puzzle was started from the event popup
    bool ReturnFromNotLastLevel = false;     // a main-line level that is not the furthest was left
    bool ReturnFromNotLastLevelNext = false; // ... or won: the main tab opens its start popup
};

struct PuzzlesPacksScreenFlags {
    using Values = PuzzlesPacksScreenValues;
    static inline Values values;
    static inline ScreenState& currentScreenState = values.currentScreenState;
    static inline int& lastShowedPack = values.lastShowedPack;
    static inline float& lastMainNormalizedPosition = values.lastMainNormalizedPosition;
    static inline float& lastCatalogNormalizedPosition = values.lastCatalogNormalizedPosition;
    static inline float& lastPackNormalizedPosition = values.lastPackNormalizedPosition;
    static inline bool& ReturnFromEvent = values.ReturnFromEvent;
    static inline bool& ReturnFromNotLastLevel = values.ReturnFromNotLastLevel;
    static inline bool& ReturnFromNotLastLevelNext = values.ReturnFromNotLastLevelNext;
    static void Reset() { values = Values{}; }
};

} // namespace Kestrim::Pazzim::UI::Screens
