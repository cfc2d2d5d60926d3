#pragma once
// What the economy reads of a pack to price and unlock it; the catalog's pack record implements
// it, so the economy never includes the content records.
#include <string>

namespace Kestrim::Pazzim::Core::Models {

class IPricedPack {
public:
    virtual ~IPricedPack() = default;
    virtual int PackPrice() const = 0; // coins, or adverts for an advert pack; 0 or less: the default
    virtual bool PackIsFree() const = 0;
    virtual bool PackForAds() const = 0;
    virtual int PackAdsCounter() const = 0; // adverts already watched for it
    virtual void SetPackAdsCounter(int count) = 0;
    virtual std::string PackName() const = 0;
};

} // namespace Kestrim::Pazzim::Core::Models
