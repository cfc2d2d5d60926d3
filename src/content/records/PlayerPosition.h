#pragma once
// Where the player stands: difficulty, main-line level, furthest main-line level, pack and level
// in that pack. Kept only in stored preferences: every read reads the preference, every write
// writes it and saves at once. The catalog manager exposes these as its own properties.
namespace Kestrim::Pazzim::Models {

class PlayerPosition {
public:
    static int CurrentDifficulty(); // 0 easy, 1 normal, 2 hard; default 0
    static void SetCurrentDifficulty(int value);
    static int CurrentMainLevel(); // 0-based; default: the stored CurrentMaxMainLevel
    static void SetCurrentMainLevel(int value);
    static int CurrentMaxMainLevel(); // main-line puzzles completed; default 0
    static void SetCurrentMaxMainLevel(int value);
    static int CurrentLevelsPack(); // pack id; below 0 (default -1) is the main line
    static void SetCurrentLevelsPack(int value);
    static int CurrentLevelInPack(); // 0-based; default 0
    static void SetCurrentLevelInPack(int value);
};

} // namespace Kestrim::Pazzim::Models
