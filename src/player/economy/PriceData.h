#pragma once
// The price records: PriceData (a price in a currency, with a short code and a maximum count) and
// PuzzlePrice, the price of a pack, which also carries an adverts count.
#include "common/models/IPriceInfo.h"

#include <cstdint>
#include <string>

namespace Kestrim::Pazzim::Models {

class PriceData : public IPriceInfo {
public:
    PriceData() = default;
    PriceData(std::string code, int32_t value, GameCurrencyType currency)
        : price(value), shortCode(std::move(code)), currencyType(static_cast<int32_t>(currency)) {}

    int MaxCount() const override { return maxCount; }
    int Price() const override { return price; }
    std::string GoodShortCode() const override { return shortCode; }
    GameCurrencyType CurrencyType() const override { return static_cast<GameCurrencyType>(currencyType); }

    void SetMaxCount(int32_t value) { maxCount = value; }
    void SetPrice(int32_t value) { price = value; }
    void SetShortCode(std::string value) { shortCode = std::move(value); }
    void SetCurrencyType(GameCurrencyType value) { currencyType = static_cast<int32_t>(value); }

protected:
    int32_t price = 0;
    std::string shortCode;
    int32_t currencyType = static_cast<int32_t>(GameCurrencyType::Coins);
    int32_t maxCount = 1;
};

class PuzzlePrice : public PriceData {
public:
    PuzzlePrice() = default;
    PuzzlePrice(std::string code, int32_t value, GameCurrencyType currency, int32_t adsCount)
        : PriceData(std::move(code), value, currency), adsMaxCount(adsCount) {}

    int32_t AdsMaxCount() const { return adsMaxCount; }
    void SetAdsMaxCount(int32_t value) { adsMaxCount = value; }

private:
    int32_t adsMaxCount = 0;
};

} // namespace Kestrim::Pazzim::Models
