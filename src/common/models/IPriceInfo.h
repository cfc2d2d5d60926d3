#pragma once
// The read-only view of a price that purchasable items carry; the economy fills it in.
#include <string>

namespace Kestrim::Pazzim::Models {

enum class GameCurrencyType { Coins = 1, Ads = 2 };

class IPriceInfo {
public:
    virtual ~IPriceInfo() = default;
    virtual int MaxCount() const = 0;
    virtual int Price() const = 0;
    virtual std::string GoodShortCode() const = 0;
    virtual GameCurrencyType CurrencyType() const = 0;
};

} // namespace Kestrim::Pazzim::Models
