#pragma once
// Which screen the game opens on: the gameplay screen while the main line still has puzzles to
// play, otherwise the packs screen, with the "LevelCompleteNewFlow" switch deciding whether the
// screen the player left last ("exit_from_main_screen") or the player's progress comes first.
namespace Kestrim::Pazzim {

struct StartScreenFacts {
    int maxMainLevel = 0;         // main-line puzzles completed (CurrentMaxMainLevel)
    int levelCompleteNewFlow = 1; // "LevelCompleteNewFlow"
    int exitFromMainScreen = 0;   // "exit_from_main_screen": 1 when the packs screen showed last
    int currentLevelsPack = -1;   // CurrentLevelsPack: below 0 is the main line
    int mainPackPuzzles = -1;     // puzzles of the pack with id 0; -1 when the catalog has none
};

enum class StartScreen { Gameplay, Packs };

StartScreen ChooseStartScreen(const StartScreenFacts& facts);

} // namespace Kestrim::Pazzim
