/*
 * Works out what a pack costs, in coins or in watched adverts, and gives a pack without a price
 * record its own copy of the template. The same pack price serves as either amount, depending on
 * which static method is asked.
 */
#include "player/economy/GamePriceListSettings.h"

#include "common/Constants.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Kestrim::Pazzim::Models {

int GamePriceListSettings::PackCoinPrice(const Core::Models::IPricedPack& pack) {
    if (pack.PackPrice() > 0) return pack.PackPrice();
    return Engine::PlayerPrefs::GetInt(Constants::LevelsPackPrice, Constants::PackDefPrice);
}

int GamePriceListSettings::PackAdsNeeded(const Core::Models::IPricedPack& pack) {
    return pack.PackPrice() > 0 ? pack.PackPrice() : Constants::PackAdsCountDefPrice;
}

std::shared_ptr<IPriceInfo>
GamePriceListSettings::PriceInfoOf(Core::Models::PurchaseableItemModel& item) const {
    // A price set by an earlier call ends the search here, so a pack keeps the coin price of its
    // first request even if the stored "LevelsPackPrice" changes afterwards.
    if (auto price = item.PriceInfo()) return price;
    if (item.Type() != Core::Models::BaseItemType::LevelsPack) return nullptr;
    const auto* pack = dynamic_cast<const Core::Models::IPricedPack*>(&item);
    if (!pack) return nullptr;
    auto price = std::make_shared<PuzzlePrice>(puzzlePrice);
    price->SetPrice(PackCoinPrice(*pack));
    item.SetPriceInfo(price);
    return price;
}

} // namespace Kestrim::Pazzim::Models
