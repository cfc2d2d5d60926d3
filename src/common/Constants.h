#pragma once
// The game's fixed numbers and the names of its stored preferences. Every reader of a stored
// preference names the key and its built-in default through this table.
namespace Kestrim::Pazzim {

class Constants {
public:
    // Fixed values.
    static constexpr int BUILD_NUMBER = 291;
    // Debug builds add the cheats popup, the debug read-outs and the debug overrides. A value read
    // at run time (the cheats popup can switch it off); it starts as the build option
    // QUILTRA_DEBUG_BUILD says.
#ifdef QUILTRA_DEBUG_BUILD
    static constexpr bool DEBUG_BUILD_DEFAULT = true;
#else
    static constexpr bool DEBUG_BUILD_DEFAULT = false;
#endif
    static inline bool DEBUG_BUILD = DEBUG_BUILD_DEFAULT;
    static constexpr const char* PolicyUrl = "https://www.kestrim.com/privacy.html";
    static constexpr const char* ThermsUrl = PolicyUrl;
    static constexpr int HomeBtnMinLevel = 5;
    static constexpr int FinishDialogMinLevel = 0;
    static constexpr int InterstitialDefaultLevel = 2;
    static constexpr int HintPriceDef = 100;
    static constexpr int HintFirstForCoinsDef = 1;
    static constexpr int PackAdsCountDefPrice = 3;
    static constexpr int PackDefPrice = 1000;
    static constexpr int RateTime = 300;
    static constexpr int LevelCompleteNewFlowDef = 1;
    static constexpr int LevelRewardEasyDef = 40;
    static constexpr int LevelRewardNormalDef = 50;
    static constexpr int LevelRewardHardDef = 70;
    static constexpr int HintPictureEnabledDefault = 0;
    static constexpr int TournamentsEnabledDefault = 0;
    static constexpr int TournamentsMinLevelDefault = 2;
    static constexpr int InterstitialIntervalDefault = 1;
    static constexpr int AdLoadingTimeout = 5;   // seconds
    static constexpr int AdCanCancelTimeout = 5; // seconds
    static constexpr const char* Zero = "0";
    static constexpr const char* One = "1";

    // Stored-preference keys; each holds its own name, except ABGroup.
    static constexpr const char* UserCoins = "UserCoins";                       // int, 0
    static constexpr const char* HintPuzzlesCount = "HintPuzzlesCount";         // int, 3
    static constexpr const char* HintPuzzlesCountFree = "HintPuzzlesCountFree"; // int, 1
    static constexpr const char* LastRateVer = "LastRateVer";                   // text, empty
    static constexpr const char* CurrentDay = "CurrentDay";                     // int, 0
    static constexpr const char* LastDay = "LastDay";                           // text, now minus 2 days
    static constexpr const char* LastAppVer = "LastAppVer";                     // text, empty: first run
    static constexpr const char* GamePlaytime = "GamePlaytime";                 // int seconds, 0
    static constexpr const char* RateUpTimer = "RateUpTimer";                   // float seconds, 0
    static constexpr const char* LastReward = "LastReward";                     // int, 0
    static constexpr const char* CurrentDifficulty = "CurrentDifficulty";       // int, 0
    static constexpr const char* CurrentMainLevel = "CurrentMainLevel";         // int, CurrentMaxMainLevel
    static constexpr const char* CurrentMaxMainLevel = "CurrentMaxMainLevel";   // int, 0
    static constexpr const char* CurrentLevelsPack = "CurrentLevelsPack";       // int, -1 (main line)
    static constexpr const char* CurrentLevelInPack = "CurrentLevelInPack";     // int, 0
    static constexpr const char* PuzzleStart = "PuzzleStart";                   // int, 0
    static constexpr const char* PuzzleComplete = "PuzzleComplete";             // int, 0
    static constexpr const char* CurrentEvent = "CurrentEvent";                 // text, empty
    static constexpr const char* CurrentEventPuzzle = "CurrentEventPuzzle";     // text, empty
    static constexpr const char* ContentBuild = "ContentBuild";                 // text, empty
    static constexpr const char* InterstitialIntervalCurrent = "InterstitialIntervalCurrent"; // int, 0
    static constexpr const char* InterstitialInterval =
        "InterstitialInterval"; // int, InterstitialIntervalDefault
    static constexpr const char* InterstitialOnStartPuzzle =
        "InterstitialOnStartPuzzle";                                        // int, InterstitialDefaultLevel
    static constexpr const char* HintPrice = "HintPrice";                   // int, HintPriceDef
    static constexpr const char* HintFirstForCoins = "HintFirstForCoins";   // int, HintFirstForCoinsDef
    static constexpr const char* HintPictureEnabled = "HintPictureEnabled"; // int, HintPictureEnabledDefault
    static constexpr const char* LevelCompleteNewFlow =
        "LevelCompleteNewFlow";                                             // int, LevelCompleteNewFlowDef
    static constexpr const char* LevelRewardEasy = "LevelRewardEasy";       // int, LevelRewardEasyDef
    static constexpr const char* LevelRewardNormal = "LevelRewardNormal";   // int, LevelRewardNormalDef
    static constexpr const char* LevelRewardHard = "LevelRewardHard";       // int, LevelRewardHardDef
    static constexpr const char* LevelsPackPrice = "LevelsPackPrice";       // int, PackDefPrice
    static constexpr const char* TournamentsEnabled = "TournamentsEnabled"; // int, TournamentsEnabledDefault
    static constexpr const char* TournamentsMinLevel =
        "TournamentsMinLevel";                                          // int, TournamentsMinLevelDefault
    static constexpr const char* TournamentJoined = "TournamentJoined"; // int, 0
    static constexpr const char* TournamentsEnabledDebug = "TournamentsEnabledDebug"; // int, 1 (debug builds)
    static constexpr const char* SelectedLanguage = "SelectedLanguage"; // int, -1: the service's choice
    static constexpr const char* ABGroup = "ab_group";                  // text, empty
    static constexpr const char* LevelRewards = "LevelRewards"; // remote value only: "easy;normal;hard"

    // Defaults on read of the keys above that are not covered by a fixed value.
    static constexpr int HintPuzzlesCountDefault = 3;
    static constexpr int HintPuzzlesCountFreeDefault = 1;
    static constexpr int CurrentLevelsPackDefault = -1;
    static constexpr int TournamentsEnabledDebugDefault = 1;
    static constexpr int SelectedLanguageDefault = -1;

    // File-cache keys (texts kept as files rather than preferences).
    static constexpr const char* Achievements = "Achievements";
    static constexpr const char* Quests = "Quests";
    static constexpr const char* Events = "Events";
    static constexpr const char* BonusList = "BonusList";
    static constexpr const char* LevelsData = "LevelsData";
    static constexpr const char* CollectionsData = "CollectionsData";

    // Keys owned by the start-up, sound and outside-service code, named here so that every
    // reader spells them the same way.
    static constexpr const char* InstallDate = "InstallDate"; // text, en-US date and time
    static constexpr const char* Regage = "Regage";           // text, first-launch ticks
    static constexpr const char* FirstStart = "first_start";  // never written by the game
    static constexpr const char* TotalStartSessionsCounts = "TotalStartSessionsCounts"; // int, 0
    static constexpr const char* LastTimestampStart = "LastTimestampStart";             // text, Unix seconds
    static constexpr const char* CounterRate = "CounterRate";                           // int, 0
    static constexpr const char* LastRateShowed = "LastRateShowed";            // text, en-US date and time
    static constexpr const char* LastRateCancelled = "LastRateCancelled";      // text, en-US date and time
    static constexpr const char* ExitFromMainScreen = "exit_from_main_screen"; // int, 0
    static constexpr const char* LastUid = "last_uid";                         // text, "leave"
    static constexpr const char* MusicOnOff = "musicOnOff";                    // int, 1; 0 is muted
    static constexpr const char* SfxOnOff = "sfxOnOff";                        // int, 1; 0 is muted
};

} // namespace Kestrim::Pazzim
