/*
 * Makes the shop known to the engine and to the UI tour. RegisterShopPopup adds the two component
 * types by name, hands over the clearing of the rows' shared event and adds four tour stops. The
 * stops share two file-level variables, the shop object made for the tour and the product list set
 * aside, so each stop's prepare has to be followed by its tidy before the next one starts.
 */
#include "ui/popups/shop/RegisterShopPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"
#include "player/economy/GameShopManager.h"
#include "ui/popups/shop/ShopPopup.h"
#include "ui/popups/shop/ShopProductListItem.h"
#include "ui/tour/UiTourStops.h"

#include <utility>
#include <vector>

namespace Kestrim::Pazzim::UI {
namespace {
using Core::Managers::GameShopManager;
using Tour::Stage;

// The tour runs without start-up: the shop manager with the shipped settings is made for the stop
// and goes again after it. The empty stop shows the shop with no product, then puts the list back.
Engine::Ref<Engine::GameObject> tourShop;
// Holds the products only between prepare and tidy of an empty stop.
std::vector<Pazzim::Models::ProductItemModel> keptProducts;

void AddShopStop(PopupTypes type, bool tablet, const std::string& suffix, bool empty) {
    PopupStopHooks hooks;
    hooks.applies = [tablet](const Stage& stage) { return stage.tablet == tablet; };
    hooks.prepare = [empty](const Stage&) {
        GameShopManager* shop = GameShopManager::instance();
        // A manager that already exists is used as it is. tourShop is then not set, so tidy leaves
        // that manager alive.
        if (!shop) {
            tourShop = Engine::GameObject::Create("GameShopManager");
            shop = tourShop->AddComponent<GameShopManager>();
        }
        // Takes the list out and leaves an empty one in a single step. Two prepares in a row would
        // set aside the emptied list and lose the products.
        if (empty) keptProducts = std::exchange(shop->ShopSettings.productList, {});
    };
    hooks.tidy = [empty](const Stage&) {
        // The list goes back before the object is destroyed, which matters when the manager was
        // there before the stop.
        if (GameShopManager* shop = GameShopManager::instance(); shop && empty)
            shop->ShopSettings.productList = std::exchange(keptProducts, {});
        if (Engine::GameObject* shop = tourShop.get()) Engine::Object::Destroy(shop);
    };
    AddPopupStop(type, hooks, suffix);
}
} // namespace

void RegisterShopPopup() {
    using Engine::ComponentRegistry::Add;
    Add<Popups::ShopPopup>("ShopPopup");
    Add<ListItems::ShopProductListItem>("ShopProductListItem");
    // The event is a static of the row class and outlives every row and popup, so its listeners
    // need a clearing of their own.
    Engine::ProcessState::Add("ShopProductListItem.OnBuyItemClicked",
                              [] { ListItems::ShopProductListItem::OnBuyItemClicked.Clear(); });
    // Two device kinds with a full and an empty shop each make four stops.
    for (const bool tablet : {false, true}) {
        const PopupTypes type = tablet ? PopupTypes::ShopTabletPopup : PopupTypes::ShopPopup;
        AddShopStop(type, tablet, "", false);
        AddShopStop(type, tablet, "_empty", true);
    }
}

} // namespace Kestrim::Pazzim::UI
