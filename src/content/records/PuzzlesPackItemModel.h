#pragma once
// The record of one pack of the catalog: price rules, ownership and its puzzles in order.
#include "content/records/PuzzleItemModel.h"
#include "player/economy/IPricedPack.h"

#include <memory>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Models {

class PuzzlesPackItemModel : public Core::Models::PurchaseableItemModel, public Core::Models::IPricedPack {
public:
    PuzzlesPackItemModel() = default;
    explicit PuzzlesPackItemModel(int packId) { id = packId; }

    Core::Models::BaseItemType Type() const override { return Core::Models::BaseItemType::LevelsPack; }

    bool IsMainPack() const { return id == 0; }
    // Bought, or free without adverts to watch.
    bool IsPurchased() const override { return isPurchased || (IsFree && !ForAds); }
    // Adverts watched for this pack, kept in "ads_pack_counter_" + id; setting saves at once.
    int AdsCounter() const;
    void SetAdsCounter(int count);
    std::string AdsCounterKey() const;

    // What the economy reads and writes of the pack.
    int PackPrice() const override { return Price; }
    bool PackIsFree() const override { return IsFree; }
    bool PackForAds() const override { return ForAds; }
    int PackAdsCounter() const override { return AdsCounter(); }
    void SetPackAdsCounter(int count) override { SetAdsCounter(count); }
    std::string PackName() const override { return name; }

    std::string name;
    bool IsFree = true;
    bool ForAds = false;
    int Price = 0; // coins, or adverts for an advert pack; 0 or less: the default price
    std::vector<std::shared_ptr<PuzzleItemModel>> puzzles;
};

} // namespace Kestrim::Pazzim::Models
