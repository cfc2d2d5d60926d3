#pragma once
// The shop popup (ShopPopup, ShopTabletPopup): the products of the game shop's product list, each
// in a row; a product paid by adverts shows "WATCH", and once the player has watched a rewarded
// advert to its end its coins are added, reported and flown from the middle of the screen. Phones
// build a row per product in a scroll list (content state B scrolls it to the bottom); tablets fill
// the rows placed in their template and show the player's coins. Template values:
// "tileListScroller" (phones), "coinsLabel" (tablets), "manuallyAdded" (tablets: rows in order),
// "emptyLabel" (shown when there is no product).
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "player/models/IUserModel.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/shop/ShopProductListItem.h"

#include <memory>
#include <vector>

namespace Kestrim::Pazzim::UI::Popups {

class ShopPopup : public BasePopup {
public:
    static constexpr const char* AdvertPlace = "shop"; // the rewarded advert's place name
    static constexpr int FlyingCoins = 20;

    Engine::Ref<Engine::UI::ScrollRect> tileListScroller;
    Engine::Ref<Engine::UI::Text> coinsLabel;
    Engine::Ref<Engine::GameObject> emptyLabel;
    std::vector<Engine::Ref<ListItems::ShopProductListItem>> manuallyAdded;
    std::vector<Engine::Ref<ListItems::ShopProductListItem>> productChildren;
    PopupContentState _state = PopupContentState::PopupContentState_A;
    bool rewarded = false; // the advert for curItem granted its reward
    Engine::Ref<ListItems::ShopProductListItem> curItem;

    void InternalShow() override;
    void InternalClose() override;
    IPopup* SetContentState(PopupContentState state) override;
    void Deserialize(Engine::TemplateReader& reader) override;

    // The product the running advert pays for; empty when none runs.
    const std::optional<Pazzim::Models::ProductItemModel>& PendingProduct() const { return pending_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildList();
    void RefreshCoins();
    void OnBuyItemClicked(ListItems::ShopProductListItem* row);
    void RequestAdvert(const Pazzim::Models::ProductItemModel& product);
    void OnAdvertEnded(bool watched);

    std::shared_ptr<Core::Models::Impl::IUserModel> user_;
    Core::Models::Impl::ChangeToken userListener_;
    std::optional<Pazzim::Models::ProductItemModel> pending_;
};

} // namespace Kestrim::Pazzim::UI::Popups
