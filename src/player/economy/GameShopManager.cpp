/*
 * Sells items for coins, unlocks packs for coins or watched adverts, and reads the shop settings.
 * Both ways of unlocking follow one path: note the item in PurchaseJournal, store the payment in
 * the same preferences write, then let Grant add the item to the inventory and clear the notes. A
 * crash between the two writes leaves the note behind, and Initialize completes the unlock from it
 * at the next start. The user and inventory models are shared with start-up, which must set them
 * before Initialize or a purchase runs.
 */
#include "player/economy/GameShopManager.h"

#include "common/thirdparty/CrashReporting.h"
#include "common/utils/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "player/achievements/AchievementsManager.h"
#include "player/economy/CoinFlows.h"
#include "player/economy/PurchaseJournal.h"

namespace Kestrim::Pazzim::Core::Managers {
namespace {
using Core::Models::IPricedPack;
using Core::Models::PurchaseableItemModel;
using Pazzim::Models::GameCurrencyType;

// Passes Coins as the default and lets only the two known values through, since the cast below
// would accept any number. The thrown DocumentError makes Settings::Read fall back to the
// defaults.
GameCurrencyType Currency(const Utils::JsonFields& fields, const char* key) {
    const int value = fields.Int(key, static_cast<int>(GameCurrencyType::Coins));
    if (value != static_cast<int>(GameCurrencyType::Coins) &&
        value != static_cast<int>(GameCurrencyType::Ads))
        throw Utils::DocumentError(fields.Place() + "." + key + ": expected 1 (coins) or 2 (adverts), got " +
                                   std::to_string(value));
    return static_cast<GameCurrencyType>(value);
}

// The pack behind an item, or null when the item is not a pack.
IPricedPack* AsPack(PurchaseableItemModel& item) {
    if (item.Type() != Core::Models::BaseItemType::LevelsPack) return nullptr;
    return dynamic_cast<IPricedPack*>(&item);
}

} // namespace

void GameShopManager::Deserialize(Engine::TemplateReader& reader) {
    settingsPath = reader.String("settings", Settings::DefaultPath);
}

void GameShopManager::OnInstanceAwake() {
    // Reads the path Deserialize stored, so a template that names another document must be
    // deserialized before this runs.
    ShopSettings = Settings::Read(settingsPath);
}

void GameShopManager::Initialize() {
    // Without an inventory nothing is recovered and the notes stay for a later start.
    if (inventory) Core::Models::PurchaseJournal::Recover(*inventory);
}

bool GameShopManager::CanPurchaseItem(PurchaseableItemModel& item) {
    // This may store a price on the item as a side effect, which is why the item is not const. A
    // price in adverts above 0 makes the answer false, however many coins there are.
    auto price = ShopSettings.GamesPriceListSettings.GetAndCachePriceInfo(item);
    if (!price || price->Price() == 0) return true;
    return CanPurchase(*price);
}

bool GameShopManager::CanPurchase(const Pazzim::Models::IPriceInfo& price) const {
    return price.CurrencyType() == GameCurrencyType::Coins && user && user->Coins() >= price.Price();
}

void GameShopManager::PurchaseItem(PurchaseableItemModel& item, const std::function<void(bool)>& result) {
    if (!user || !inventory) {
        Engine::Debug::LogError("GameShopManager: no user model or inventory; nothing bought");
        if (result) result(false);
        return;
    }
    auto price = ShopSettings.GamesPriceListSettings.GetAndCachePriceInfo(item);
    // One preferences write takes the coins and notes the item they paid for.
    Core::Models::PurchaseJournal::Begin(item);
    // A free item skips the payment, so no balance change and no "soft_currency" event of 0 is
    // made; it is still journalled and granted.
    if (price && price->CurrencyType() == GameCurrencyType::Coins && price->Price() > 0) {
        const IPricedPack* pack = AsPack(item);
        CoinFlows::PayForPack(*user, pack ? pack->PackName() : std::to_string(item.ID()), price->Price());
    }
    // The note and the payment must be on disk before Grant starts. Without this save, a crash
    // after the inventory was written could leave the item owned and the coins unspent.
    Engine::PlayerPrefs::Save();
    Grant(item);
    if (result) result(true);
}

bool GameShopManager::BuyPackForCoins(PurchaseableItemModel& pack) {
    // An owned pack answers true without payment and without counting another step for the
    // achievement and quest.
    if (pack.IsPurchased()) return true;
    if (!CanPurchaseItem(pack)) return false;
    bool bought = false;
    // PurchaseItem calls the callback before it returns, so capturing the local by reference works
    // and `bought` is settled on the next line. Making the purchase asynchronous would break both.
    PurchaseItem(pack, [&](bool ok) { bought = ok; });
    if (bought) CountPackUnlock();
    return bought;
}

bool GameShopManager::AddPackAdvert(PurchaseableItemModel& pack) {
    IPricedPack* priced = AsPack(pack);
    if (!priced || pack.IsPurchased()) return false;
    // The current advert is counted before the test: with 3 needed and 2 already watched,
    // `watched` is 3 and this call unlocks the pack.
    const int watched = priced->PackAdsCounter() + 1;
    const bool unlocks = watched >= Pazzim::Models::GamePriceListSettings::PackAdsNeeded(*priced);
    // The note comes before the counter because the counter's save carries it. In the other order
    // a crash could leave a full count on disk with no note to finish the unlock from.
    if (unlocks) Core::Models::PurchaseJournal::Begin(pack);
    priced->SetPackAdsCounter(watched); // saves the count, and the note with it
    if (unlocks) {
        Grant(pack);
        CountPackUnlock();
    }
    return unlocks;
}

void GameShopManager::CountPackUnlock() {
    auto* achievements = AchievementsManager::instance();
    // The unlock itself stands when there is no achievements manager; only the progress step is
    // skipped.
    if (!achievements) return;
    achievements->AddAchievementProgress(Pazzim::Models::AchievementType::BuyNPuzzlesPacks);
    achievements->AddQuestProgress(Pazzim::Models::QuestType::BuyNPuzzlesPacks);
}

void GameShopManager::Grant(PurchaseableItemModel& item) {
    if (inventory) {
        inventory->AddItem(item);
        // The notes go only after the inventory is saved. If the save fails they remain, and
        // Recover adds the item at the next start; meanwhile the item still counts as purchased in
        // this run.
        if (inventory->Save()) Core::Models::PurchaseJournal::End();
    }
    item.Purchase();
}

GameShopManager::Settings GameShopManager::Settings::Read(const std::string& resourcePath) {
    Settings settings;
    auto text = Engine::Resources::LoadText(resourcePath);
    if (!text) return settings; // the resource layer has logged the missing document
    try {
        const nlohmann::json document = Utils::JsonFields::Parse(*text, resourcePath);
        Utils::JsonFields root(document, resourcePath);
        // Filled apart from `settings` and moved over only once everything has been read. An error
        // in the third product therefore gives the full defaults, not a new pack price with two
        // products.
        Settings read;
        if (root.Has("puzzlePrice")) {
            Utils::JsonFields p(document.at("puzzlePrice"), resourcePath + ".puzzlePrice");
            auto& price = read.GamesPriceListSettings.puzzlePrice;
            price = Pazzim::Models::PuzzlePrice(p.String("shortCode"), p.Int("price"),
                                                Currency(p, "currencyType"), p.Int("adsMaxCount"));
            price.SetMaxCount(p.Int("maxCount", 1));
        }
        root.Each("productList", [&](const Utils::JsonFields& p) {
            Pazzim::Models::ProductItemModel product;
            product.shortCode = p.String("shortCode");
            product.productID = p.String("productID");
            product.SetQuantity(p.Int("buyValue"));
            product.displayName = p.String("displayName");
            product.buyCurrencyType = Currency(p, "buyCurrencyType");
            product.tileListOrder = p.Int("tileListOrder");
            product.icon = p.String("icon");
            product.background = p.String("background");
            read.productList.push_back(std::move(product));
        });
        settings = std::move(read);
    } catch (const Utils::DocumentError& e) {
        Tamrook::ThirdParty::CrashReporting::ReportFailure(
            std::string("GameShopManager: shop settings unreadable, defaults used: ") + e.what());
    }
    return settings;
}

} // namespace Kestrim::Pazzim::Core::Managers
