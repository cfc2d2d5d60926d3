#pragma once
// The analytics reports of the packs screen: tab changes (with the previous tab), the interface
// shown, pack actions and puzzle taps, under the event and parameter names of the analytics table.
#include "content/records/PuzzlesPackItemModel.h"

#include <string>

namespace Kestrim::Pazzim::UI::Screens::PacksAnalytics {

// "open_tab" with the tab and the previous one; the tab becomes the previous one.
void OpenTab(const std::string& tabId);
// "show_interface": "main", "packs", or "pack" with the pack's id.
void ShowInterface(const std::string& interfaceId, const Models::PuzzlesPackItemModel* pack = nullptr);
// "pack_action" with the pack, the adverts watched ("3/5", or "0" for a coin pack), how it opens,
// and the tab it shows in when given.
void PackAction(const Models::PuzzlesPackItemModel& pack, const std::string& action,
                const std::string& tabId = "");
// "level_click", then "click_level", for a puzzle cell tapped in the main tab or a pack.
void PuzzleClicked(const Models::PuzzleItemModel& puzzle, bool inPack, int indexInPack);
void PackRewarded(const Models::PuzzlesPackItemModel& pack);
// "pack_unlock" ("coins" or "rewarded"), "show_interface" "pack", "pack_action" "unlock".
void PackUnlocked(const Models::PuzzlesPackItemModel& pack, const std::string& type);

} // namespace Kestrim::Pazzim::UI::Screens::PacksAnalytics
