/*
 * Shows the shop's products as rows and pays out coins for a watched advert. InternalShow follows
 * the player's coins and builds the list; a tapped row then reports through the rows' shared event
 * to OnBuyItemClicked, which starts RequestAdvert. When the advert ends, the reward callback adds
 * the coins whether or not the popup still exists, and OnAdvertEnded frees the popup for the next
 * request. pending_ is the lock between these steps: it is filled while an advert runs and refuses
 * other taps.
 */
#include "ui/popups/shop/ShopPopup.h"

#include "common/MainFlags.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Layout.h"
#include "player/economy/CoinFlows.h"
#include "player/economy/GameShopManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/navigation/UIManager.h"
#include "ui/widgets/UiSounds.h"
#include "ui/widgets/coins/FlyingCurrency.h"
#include "ui/widgets/coins/PlayerCoins.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using ListItems::ShopProductListItem;
using Pazzim::Models::ProductItemModel;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;

// Returns a copy, so the rows are built from a list that cannot change meanwhile. A missing
// manager gives an empty list, and BuildList then shows the empty label.
std::vector<ProductItemModel> Products() {
    const auto* shop = Core::Managers::GameShopManager::instance();
    return shop ? shop->ShopSettings.productList : std::vector<ProductItemModel>();
}
} // namespace

void ShopPopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    r.Ref("tileListScroller", tileListScroller);
    r.Ref("coinsLabel", coinsLabel);
    r.Ref("emptyLabel", emptyLabel);
    r.Refs("manuallyAdded", manuallyAdded);
    // BuildList fills the placed rows if there are any and otherwise uses the scroller without a
    // check, so one of the two has to be present.
    if (!tileListScroller && manuallyAdded.empty())
        r.Error("a shop popup needs 'tileListScroller' (phones) or 'manuallyAdded' rows (tablets)");
}

// The event is shared by all rows of the class, so the popup listens only while enabled and
// removes itself in OnDisable.
void ShopPopup::OnEnable() {
    ShopProductListItem::OnBuyItemClicked.Add(this, &ShopPopup::OnBuyItemClicked);
}

void ShopPopup::OnDisable() {
    ShopProductListItem::OnBuyItemClicked.RemoveAll(this);
}

void ShopPopup::InternalShow() {
    user_ = Widgets::PlayerUser();
    const Engine::Ref<ShopPopup> self(this);
    // The listener holds a Ref, so a coin change after the popup is gone is ignored. The token is
    // kept because InternalClose needs it to remove the listener.
    userListener_ = user_->AddChangedEvent([self] {
        if (ShopPopup* shop = self.get()) shop->RefreshCoins();
    });
    // The listener hears only changes, so the first amount is set by hand.
    RefreshCoins();
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventShowInterface,
                             {{AnalyticsEvent::ParameterInterface, "shop"}});
    BuildList();
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMOpenTab,
                             {{AnalyticsEvent::ParameterTabId, "shop"},
                              {AnalyticsEvent::ParameterPrevTab, AnalyticsUtil::PrevTab}});
    AnalyticsUtil::PrevTab = "shop";
}

// May run twice, on closing and again from OnDestroy: user_ is reset, so the second run does
// nothing.
void ShopPopup::InternalClose() {
    if (user_) user_->RemoveChangedEvent(userListener_);
    user_.reset();
}

void ShopPopup::OnDestroy() {
    InternalClose();
    BasePopup::OnDestroy();
}

void ShopPopup::RefreshCoins() {
    if (Engine::UI::Text* label = coinsLabel.get(); label && user_)
        label->SetText(Utils::CommonUtils::GetStringNumberFormat(user_->Coins()));
}

IPopup* ShopPopup::SetContentState(PopupContentState state) {
    // BuildList reads this state to decide where to scroll. State B therefore has to be set before
    // InternalShow to have that effect.
    _state = state;
    return BasePopup::SetContentState(state);
}

void ShopPopup::BuildList() {
    const std::vector<ProductItemModel> products = Products();
    if (Engine::GameObject* empty = emptyLabel.get()) empty->SetActive(products.empty());
    if (!manuallyAdded.empty()) {
        for (size_t i = 0; i < manuallyAdded.size(); ++i) {
            ShopProductListItem* row = manuallyAdded[i].get();
            if (!row) continue;
            // Row i shows product i, and rows left over are hidden: with six rows and four
            // products, rows 4 and 5 go. With eight products the last two have no row, which is
            // logged below.
            row->gameObject()->SetActive(i < products.size());
            if (i < products.size()) row->SetModel(products[i]);
        }
        if (products.size() > manuallyAdded.size())
            Engine::Debug::LogError("Shop: the tablet template has " + std::to_string(manuallyAdded.size()) +
                                    " rows for " + std::to_string(products.size()) +
                                    " products; the rest are not shown");
        return;
    }
    Engine::UI::ScrollRect* scroller = tileListScroller.get();
    Engine::GameObject* content = scroller->content.get();
    for (const auto& old : productChildren)
        if (ShopProductListItem* row = old.get()) {
            // Hidden before the destroy request, so that an old row does not stand beside the new
            // ones.
            row->gameObject()->SetActive(false);
            Engine::Object::Destroy(row->gameObject());
        }
    productChildren.clear();
    const Engine::TemplatePtr prefab = Engine::Resources::LoadTemplate(ShopProductListItem::TemplatePath);
    for (const ProductItemModel& product : products) {
        Engine::GameObject* view = prefab && content ? prefab->Instantiate(content) : nullptr;
        ShopProductListItem* row = view ? view->GetComponent<ShopProductListItem>() : nullptr;
        if (!row) {
            Engine::Debug::LogError(std::string("Shop: \"") + ShopProductListItem::TemplatePath +
                                    "\" cannot make a product row; the list stays short");
            if (view) Engine::Object::Destroy(view);
            // All rows come from the same template, so the next product would fail in the same
            // way; stopping logs the error once.
            break;
        }
        UIManager::ReapplyAssets(view);
        view->SetName("product_" + product.productID);
        // Keeps the rows in the order of the product list.
        view->SetAsLastSibling();
        row->SetModel(product);
        productChildren.emplace_back(row);
    }
    Engine::Resources::UnloadUnusedAssets();
    if (_state == PopupContentState::PopupContentState_B) {
        // The scroll position is a share of the content's height, so the new rows must be measured
        // before 0, the bottom, means the right place.
        Engine::UI::Layout::RunPass(
            scroller->gameObject()); // the rows' heights, before the frame lays them out
        scroller->SetVerticalNormalizedPosition(0);
    }
}

void ShopPopup::OnBuyItemClicked(ShopProductListItem* row) {
    Widgets::PlayClick();
    // PaidByAdvert is true only for a row with a model, which makes the dereference of Model()
    // below valid.
    if (!row || !row->PaidByAdvert() || pending_) return; // one advert at a time
    curItem = row;
    RequestAdvert(*row->Model());
}

void ShopPopup::RequestAdvert(const ProductItemModel& product) {
    auto* ads = Tamrook::Ads::AdManager::instance();
    // Returns before pending_ is set, so a later tap can try again.
    if (!ads) {
        Engine::Debug::LogError("Shop: there is no advert manager; \"" + product.productID +
                                "\" cannot be had");
        return;
    }
    pending_ = product;
    rewarded = false;
    ads->ShowRewardedFor(AdvertPlace, nullptr);
    // Exactly one of the two runs when the request ends. The coins do not depend on this popup
    // still being there: the player watched the advert for them.
    const Engine::Ref<ShopPopup> self(this);
    // The product is captured by copy, so the reward does not depend on the row or on pending_
    // still being there.
    Tamrook::Ads::AdManager::Reward.Add([self, product] {
        Core::Managers::CoinFlows::AddShopProductReward(*Widgets::PlayerUser(), product);
        if (ShopPopup* shop = self.get()) shop->OnAdvertEnded(true);
    });
    Tamrook::Ads::AdManager::Closed.Add([self] {
        if (ShopPopup* shop = self.get()) shop->OnAdvertEnded(false);
    });
}

void ShopPopup::OnAdvertEnded(bool watched) {
    rewarded = watched;
    // Released for a closed advert as well as for a watched one; otherwise no further advert could
    // be started from this popup.
    pending_.reset();
    curItem.reset();
    if (!rewarded) return;
    Engine::GameObject* holder = gameObject()->parent();
    // The coins fly in the popup's grandparent if there is one, else in its parent.
    Engine::GameObject* into = holder && holder->parent() ? holder->parent() : holder;
    // Half the canvas size is its middle: (540, 960) on a canvas of 1080 by 1920.
    Widgets::FlyingCurrency::Fly(Pazzim::Models::GameCurrencyType::Coins, Engine::Canvas::size() * 0.5f, into,
                                 FlyingCoins, [] {});
    rewarded = false;
}

} // namespace Kestrim::Pazzim::UI::Popups
