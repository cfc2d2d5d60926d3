/*
 * Keeps one table of popup types and derives every name, path and lookup from it. Info finds a
 * type's row for ToString and RequestedThrough; the archive and resource names build on ToString,
 * so the name in the table decides which template is loaded.
 */
#include "ui/popups/PopupTypes.h"

#include <cctype>

namespace Kestrim::Pazzim::UI {

const std::vector<PopupTypeInfo>& AllPopupTypes() {
    using T = PopupTypes;
    using S = PopupSource;
    // A type without a row here gets the name "UnknownPopup", and with it the path
    // "Popups/UnknownPopup", and counts as NoRequester.
    static const std::vector<PopupTypeInfo> all = {
        {T::RateUpGamePopup, "RateUpGamePopup", S::Archive},
        {T::WinPopup, "WinPopup", S::Resources},
        {T::ShopPopup, "ShopPopup", S::Archive},
        {T::ShopTabletPopup, "ShopTabletPopup", S::Archive},
        {T::BadConnectionPopup, "BadConnectionPopup", S::Resources},
        {T::DiskFullPopup, "DiskFullPopup", S::NoRequester},
        {T::CheatsPopup, "CheatsPopup", S::Archive},
        {T::BuyPuzzlesPackPopup, "BuyPuzzlesPackPopup", S::Archive},
        {T::StartPuzzlePopup, "StartPuzzlePopup", S::Resources},
        {T::StartPuzzleTabletPopup, "StartPuzzleTabletPopup", S::Resources},
        {T::SettingsPopup, "SettingsPopup", S::Archive},
        {T::SettingsTabletPopup, "SettingsTabletPopup", S::Archive},
        {T::SelectLanguagePopup, "SelectLanguagePopup", S::Resources},
        {T::TakedPicturePopup, "TakedPicturePopup", S::Resources},
        {T::TakedPictureTabletPopup, "TakedPictureTabletPopup", S::Resources},
        {T::PlayEventPopup, "PlayEventPopup", S::Archive},
        {T::EventPopup, "EventPopup", S::Archive},
        {T::EventTabletPopup, "EventTabletPopup", S::Archive},
        {T::AchievementsPopup, "AchievementsPopup", S::Archive},
        {T::AchievementsTabletPopup, "AchievementsTabletPopup", S::Archive},
        {T::LevelFailedPopup, "LevelFailedPopup", S::Archive},
        {T::BonusPuzzlePopup, "BonusPuzzlePopup", S::Archive},
        {T::TournamentsPopup, "TournamentsPopup", S::Archive},
        {T::TournamentsTabletPopup, "TournamentsTabletPopup", S::Archive},
        {T::AskNamePopup, "AskNamePopup", S::Resources},
        {T::TournamentFinishPopup, "TournamentFinishPopup", S::Archive},
    };
    return all;
}

namespace {
// The pointer stays valid because the table is static and const.
const PopupTypeInfo* Info(PopupTypes type) {
    for (const auto& info : AllPopupTypes())
        if (info.type == type) return &info;
    return nullptr;
}
} // namespace

const char* ToString(PopupTypes type) {
    const PopupTypeInfo* info = Info(type);
    return info ? info->name : "UnknownPopup";
}

// Matches exactly: "ShopTabletPopup" and "4" both give ShopTabletPopup, while "shoptabletpopup"
// and "04" give nothing, and neither does "2", a number no type has.
std::optional<PopupTypes> ParsePopupType(const std::string& text) {
    for (const auto& info : AllPopupTypes())
        if (text == info.name || text == std::to_string(static_cast<int>(info.type))) return info.type;
    return std::nullopt;
}

PopupSource RequestedThrough(PopupTypes type) {
    const PopupTypeInfo* info = Info(type);
    return info ? info->source : PopupSource::NoRequester;
}

std::string ArchiveName(PopupTypes type) {
    std::string name = ToString(type);
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string ResourcePath(PopupTypes type) {
    // Keeps the capitals, unlike the archive names: WinPopup gives "Popups/WinPopup" here but
    // "winpopup" as an archive.
    return std::string("Popups/") + ToString(type);
}

std::string ArchiveAssetPath(PopupTypes type) {
    return "assets/bundles/prefabs/popups/" + ArchiveName(type) + ".prefab";
}

} // namespace Kestrim::Pazzim::UI
