/*
 * Builds a pack's display texts from its record, the price settings and the localised strings;
 * AdsLabel wraps AdsProgress, so both show the same count.
 */
#include "ui/cells/PackTexts.h"

#include "common/utils/CommonUtils.h"
#include "content/records/InvariantCase.h"
#include "player/economy/GamePriceListSettings.h"
#include "ui/widgets/Localized.h"

namespace Kestrim::Pazzim::UI::ListItems::PackTexts {

std::string Title(const Models::PuzzlesPackItemModel& pack) {
    const std::string localized =
        Widgets::Localized("key_puzzles_category_" + Models::ToLowerInvariant(pack.name));
    // An empty result counts as no translation; a pack with ID 12 and no name then shows "#12".
    if (!localized.empty()) return localized;
    return pack.name.empty() ? "#" + std::to_string(pack.ID()) : pack.name;
}

std::string CoinPrice(const Models::PuzzlesPackItemModel& pack) {
    return Utils::CommonUtils::GetStringNumberFormat(Models::GamePriceListSettings::PackCoinPrice(pack));
}

std::string AdsProgress(const Models::PuzzlesPackItemModel& pack) {
    return std::to_string(pack.AdsCounter()) + "/" +
           std::to_string(Models::GamePriceListSettings::PackAdsNeeded(pack));
}

std::string AdsLabel(const Models::PuzzlesPackItemModel& pack) {
    return "Watch " + AdsProgress(pack);
}

} // namespace Kestrim::Pazzim::UI::ListItems::PackTexts
