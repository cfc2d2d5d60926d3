#pragma once
// The game shop: buys items with coins, unlocks packs with coins or with watched adverts, and
// holds the shop settings (the pack price template and the shop's product list, read from the
// built-in document "Data/shop"). A purchase never loses the coins or the item to a crash between
// its two writes (see PurchaseJournal).
#include "common/utils/SingletonBehaviour.h"
#include "player/economy/GamePriceListSettings.h"
#include "player/models/IInventory.h"
#include "player/models/IUserModel.h"
#include "player/models/ItemModels.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Core::Managers {

class GameShopManager : public Utils::SingletonBehaviour<GameShopManager> {
public:
    struct Settings {
        static constexpr const char* DefaultPath = "Data/shop";
        Pazzim::Models::GamePriceListSettings GamesPriceListSettings;
        std::vector<Pazzim::Models::ProductItemModel> productList; // in display order

        // The settings of a built-in document; a damaged one is logged and gives the defaults.
        static Settings Read(const std::string& resourcePath);
    };

    Settings ShopSettings;
    // The player's models, set by start-up; without them nothing can be bought.
    std::shared_ptr<Core::Models::Impl::IUserModel> user;
    std::shared_ptr<Core::Models::Impl::IInventory> inventory;

    // Completes a purchase a crash cut short. Start-up calls it after loading the inventory and
    // before the catalog marks the owned packs.
    void Initialize();

    // No price, a price of 0, or coins enough for a coin price.
    bool CanPurchaseItem(Core::Models::PurchaseableItemModel& item);
    // Takes the coin price (without testing it: callers ask CanPurchaseItem first), records the
    // item in the inventory, marks it purchased, saves, and answers true.
    void PurchaseItem(Core::Models::PurchaseableItemModel& item, const std::function<void(bool)>& result);
    bool CanPurchase(const Pazzim::Models::IPriceInfo& price) const; // a coin price the coins cover

    // Unlocking a pack. By coins: false (nothing bought) when the coins fall short, so that the
    // caller opens the shop. By adverts: one more watched advert; true when it unlocked the pack.
    // An unlock counts a step of the pack achievement and quest; both do nothing to a pack already
    // owned.
    bool BuyPackForCoins(Core::Models::PurchaseableItemModel& pack);
    bool AddPackAdvert(Core::Models::PurchaseableItemModel& pack);

    void Deserialize(Engine::TemplateReader& reader) override; // "settings": the document's path

protected:
    void OnInstanceAwake() override;

private:
    // Records the item as owned: in the inventory (ending the journal's notes once saved) and
    // marked purchased.
    void Grant(Core::Models::PurchaseableItemModel& item);
    void CountPackUnlock(); // one step of the BuyNPuzzlesPacks achievement and quest

    std::string settingsPath = Settings::DefaultPath;
};

} // namespace Kestrim::Pazzim::Core::Managers
