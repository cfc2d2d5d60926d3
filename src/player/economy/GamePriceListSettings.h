#pragma once
// The price list of the game's items: the template price of a pack, copied into each pack the
// first time its price is asked for, and the rules for the default coin and advert prices.
#include "common/models/BaseModels.h"
#include "player/economy/IPricedPack.h"
#include "player/economy/PriceData.h"

#include <memory>

namespace Kestrim::Pazzim::Models {

class GamePriceListSettings {
public:
    PuzzlePrice puzzlePrice; // the template for packs; its price is replaced per pack

    // The item's price: the one it already has; for a pack without one, a copy of the template
    // priced by PackCoinPrice, kept as the pack's own; empty for any other item without a price.
    // T is IPriceInfo or a price class; empty when the price is not of that class.
    template <class T = IPriceInfo>
    std::shared_ptr<T> GetAndCachePriceInfo(Core::Models::PurchaseableItemModel& item) const {
        return std::dynamic_pointer_cast<T>(PriceInfoOf(item));
    }

    // Coins for a pack: its own price when above 0, else the stored "LevelsPackPrice".
    static int PackCoinPrice(const Core::Models::IPricedPack& pack);
    // Adverts that unlock an advert pack: its own price when above 0, else PackAdsCountDefPrice.
    static int PackAdsNeeded(const Core::Models::IPricedPack& pack);

private:
    std::shared_ptr<IPriceInfo> PriceInfoOf(Core::Models::PurchaseableItemModel& item) const;
};

} // namespace Kestrim::Pazzim::Models
