#include "app/main/StartScreenRule.h"

namespace Kestrim::Pazzim {

StartScreen ChooseStartScreen(const StartScreenFacts& f) {
    if (f.levelCompleteNewFlow == 1) {
        if (f.exitFromMainScreen == 1) return StartScreen::Packs;
    } else if (f.maxMainLevel > 9 || f.currentLevelsPack >= 1) {
        return StartScreen::Packs;
    }
    // Without a main pack (a damaged catalog) there is nothing to play on the gameplay screen.
    return f.maxMainLevel < f.mainPackPuzzles ? StartScreen::Gameplay : StartScreen::Packs;
}

} // namespace Kestrim::Pazzim
