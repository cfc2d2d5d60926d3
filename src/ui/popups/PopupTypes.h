#pragma once
// Every popup of the game by type. A value's name is also its template's name and its view
// object's name; phone and tablet variants are separate types, picked by the requester. The table
// also says how requesters ask for each type: from its asset archive or from built-in resources.
#include <optional>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI {

// The numbers are compared by value only, never used as indices.
enum class PopupTypes {
    RateUpGamePopup = 0,
    WinPopup = 1,
    ShopPopup = 3,
    ShopTabletPopup = 4,
    BadConnectionPopup = 5,
    DiskFullPopup = 6,
    CheatsPopup = 7,
    BuyPuzzlesPackPopup = 8,
    StartPuzzlePopup = 9,
    StartPuzzleTabletPopup = 10,
    SettingsPopup = 11,
    SettingsTabletPopup = 12,
    SelectLanguagePopup = 13,
    TakedPicturePopup = 14,
    TakedPictureTabletPopup = 15,
    PlayEventPopup = 16,
    EventPopup = 17,
    EventTabletPopup = 18,
    AchievementsPopup = 19,
    AchievementsTabletPopup = 20,
    LevelFailedPopup = 26,
    BonusPuzzlePopup = 27,
    TournamentsPopup = 76,
    TournamentsTabletPopup = 88,
    AskNamePopup = 89,
    TournamentFinishPopup = 94,
};

// How requesters create a type: AddPopup(type, callback) from its archive, or AddPopup(type) from
// built-in resources ("no requester": nothing asks for it; its template is a built-in resource).
enum class PopupSource { Archive, Resources, NoRequester };

struct PopupTypeInfo {
    PopupTypes type;
    const char* name;
    PopupSource source;
};

const std::vector<PopupTypeInfo>& AllPopupTypes(); // in value order
const char* ToString(PopupTypes type);             // "SettingsTabletPopup"
std::optional<PopupTypes> ParsePopupType(const std::string& nameOrNumber);
PopupSource RequestedThrough(PopupTypes type);
std::string ArchiveName(PopupTypes type);      // the name in lower case: "settingstabletpopup"
std::string ResourcePath(PopupTypes type);     // "Popups/SettingsTabletPopup"
std::string ArchiveAssetPath(PopupTypes type); // "assets/bundles/prefabs/popups/<archive>.prefab"

} // namespace Kestrim::Pazzim::UI
