// The shop popup with its shipped templates, over the real shop manager and advert manager (a
// mediation SDK double answering as the test says): the product rows on phones and tablets, the
// empty list, and coins granted once after a watched advert and never after one left early.
#include "ui/popups/shop/ShopPopup.h"
#include "ShippedPopupFixture.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/economy/GameShopManager.h"
#include "player/models/UserModel.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUtils.h"
#include "support/FakeServices.h"
#include "ui/widgets/coins/FlyingCurrency.h"

namespace {
using Kestrim::Pazzim::Core::Managers::GameShopManager;
using Kestrim::Pazzim::Models::GameCurrencyType;
using Kestrim::Pazzim::Models::ProductItemModel;
using Kestrim::Pazzim::UI::PopupContentState;
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::ListItems::ShopProductListItem;
using Kestrim::Pazzim::UI::Popups::ShopPopup;
using Tamrook::Ads::AdKind;

// Drives the shop popup from opening to payout. The fixture hands the shop manager a product list
// and a user of its own, and OpenShop builds the root and shows the popup over them. For adverts,
// StartAdverts brings the advert manager up on the SDK double with one rewarded video loaded; a
// tap on a row's button shows it, and EndAdvert plays the SDK's answer, with or without the
// reward. The outcome is read from the user's coins, the double's list of shows and the recorded
// analytics.
constexpr const char* RewardedUnit = "quiltra_rewarded";

// The coin amount serves both as the amount granted and as the label, so Product("coins_video",
// 150) shows 150 as its price. Products are paid with an advert unless another currency is given.
ProductItemModel Product(const std::string& id, int coins,
                         GameCurrencyType currency = GameCurrencyType::Ads) {
    ProductItemModel p;
    p.productID = id;
    p.displayName = std::to_string(coins);
    p.buyValue = coins;
    p.buyCurrencyType = currency;
    p.icon = "ui_shared:Sprites/ui.png#coin";
    p.background = "ui_shared:Sprites/ui.png#cell";
    return p;
}

class Shop : public ShippedPopupTest {
protected:
    GameShopManager* shop = nullptr;
    std::shared_ptr<Kestrim::Pazzim::Core::Models::UserModel> user =
        std::make_shared<Kestrim::Pazzim::Core::Models::UserModel>();
    std::shared_ptr<TestSupport::FakeMediation> sdk = std::make_shared<TestSupport::FakeMediation>();
    Tamrook::Ads::AdManager* ads = nullptr;

    // The manager gets its user and list before a popup exists, so a test can still change the
    // list between here and OpenShop.
    void SetUp() override {
        ShippedPopupTest::SetUp();
        shop = Engine::GameObject::Create("GameShopManager")->AddComponent<GameShopManager>();
        shop->user = user;
        shop->ShopSettings.productList = {Product("coins_video", 150),
                                          Product("coins_pack", 5000, GameCurrencyType::Coins)};
    }
    ShopPopup* OpenShop(bool tablet = false,
                        PopupContentState state = PopupContentState::PopupContentState_A) {
        Build(tablet);
        return Open<ShopPopup>(tablet ? PopupTypes::ShopTabletPopup : PopupTypes::ShopPopup,
                               [state](Kestrim::Pazzim::UI::BasePopup* p) { p->SetContentState(state); });
    }
    // The advert manager with a rewarded video loaded.
    void StartAdverts() {
        // The double is installed before the manager is created and initialised, so the manager's
        // requests reach it. The loop below waits up to 480 frames for the rewarded unit to be
        // asked for, because the double should report it loaded after that request and not before.
        Tamrook::Ads::Mediation::SetInstance(sdk);
        ads = Engine::GameObject::Create("AdManager")->AddComponent<Tamrook::Ads::AdManager>();
        Frames(1);
        Tamrook::ThirdParty::ThirdPartyFlags::MEDIATION_INITIALIZED = true;
        ads->Initialize();
        for (int i = 0; i < 60 * 8 && sdk->LoadsOf(RewardedUnit) == 0; ++i)
            Frames(1);
        sdk->FireLoaded(AdKind::Rewarded, RewardedUnit, TestSupport::FakeMediation::Info(RewardedUnit));
        Tamrook::Ads::AdUtils::UpdateThreadStack();
    }
    void EndAdvert(bool watched) {
        const auto info = TestSupport::FakeMediation::Info(RewardedUnit);
        // The reward comes before the hidden event, and an advert left early has the hidden event
        // alone. UpdateThreadStack is then run by hand, before the test looks at the outcome.
        if (watched) sdk->FireReward(RewardedUnit, info);
        sdk->FireHidden(AdKind::Rewarded, RewardedUnit, info);
        Tamrook::Ads::AdUtils::UpdateThreadStack();
        Frames(1);
    }
    static Engine::GameObject* Watch(ShopProductListItem* row) { return row->button->gameObject(); }
};

TEST_F(Shop, PhonesListEveryProductInOrderAndOnlyAdvertProductsCanBeHad) {
    Tamrook::Analytics::AnalyticsUtil::PrevTab = "main";
    ShopPopup* popup = OpenShop();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->productChildren.size(), 2u);
    ShopProductListItem* video = popup->productChildren[0].get();
    ShopProductListItem* pack = popup->productChildren[1].get();
    EXPECT_EQ(video->gameObject()->name(), "product_coins_video");
    EXPECT_EQ(pack->gameObject()->name(), "product_coins_pack");
    // World y grows upwards, so a lower row has the smaller y.
    EXPECT_LT(pack->transform().worldRect().y, video->transform().worldRect().y)
        << "in list order, downwards";
    EXPECT_EQ(video->priceLabel->text(), "150");
    EXPECT_EQ(video->buttonLabel->text(), "WATCH");
    EXPECT_TRUE(video->button->interactable());
    EXPECT_FALSE(pack->button->interactable()) << "no store here sells coins for money";
    EXPECT_FALSE(popup->emptyLabel->activeSelf());
    EXPECT_EQ(analytics.Last("show_interface")["interface"], "shop");
    EXPECT_EQ(analytics.Last("open_tab")["tab_id"], "shop");
    EXPECT_EQ(analytics.Last("open_tab")["prev_tab"], "main");
}

TEST_F(Shop, ContentStateBScrollsALongListToItsBottom) {
    // Two products from SetUp and eight more make a list of ten rows. A normalized position of 0
    // is its bottom.
    for (int i = 0; i < 8; ++i)
        shop->ShopSettings.productList.push_back(Product("more" + std::to_string(i), 10 + i));
    ShopPopup* popup = OpenShop(false, PopupContentState::PopupContentState_B);
    ASSERT_NE(popup, nullptr);
    Frames(2);
    EXPECT_NEAR(popup->tileListScroller->verticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(Shop, TabletsFillTheirRowsAndShowTheCoinsAsTheyChange) {
    // One product is left for a template with at least two rows, so the second row has nothing to
    // show and must be hidden.
    shop->ShopSettings.productList.resize(1);
    user->SetCoins(1234);
    ShopPopup* popup = OpenShop(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_GE(popup->manuallyAdded.size(), 2u);
    EXPECT_TRUE(popup->manuallyAdded[0]->gameObject()->activeSelf());
    EXPECT_EQ(popup->manuallyAdded[0]->buttonLabel->text(), "WATCH");
    EXPECT_FALSE(popup->manuallyAdded[1]->gameObject()->activeSelf()) << "a row without a product";
    EXPECT_EQ(popup->coinsLabel->text(), "1 234");
    user->SetCoins(99999);
    // No frame runs after SetCoins, so the label is updated by the change itself. Thousands are
    // set apart by a space.
    EXPECT_EQ(popup->coinsLabel->text(), "99 999");
    popup->Close();
    user->SetCoins(5);
    EXPECT_EQ(popup->coinsLabel->text(), "99 999") << "no longer listening once closed";
}

TEST_F(Shop, AnEmptyProductListShowsANoteAndNoRow) {
    // The order of the rounds matters: the first still needs the manager to clear its list, and
    // the second destroys it. The first round also builds the root, so the second opens the popup
    // without building.
    for (bool withManager : {true, false}) {
        SCOPED_TRACE(withManager ? "empty list" : "no shop manager");
        if (withManager) {
            shop->ShopSettings.productList.clear();
        } else {
            Engine::Object::DestroyImmediate(shop->gameObject());
        }
        ShopPopup* popup = withManager ? OpenShop() : Open<ShopPopup>(PopupTypes::ShopPopup);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->productChildren.empty());
        EXPECT_TRUE(popup->emptyLabel->activeSelf());
        popup->Close();
    }
}

TEST_F(Shop, AWatchedAdvertGrantsTheProductsCoinsOnceAndFliesThem) {
    StartAdverts();
    user->SetCoins(100);
    ShopPopup* popup = OpenShop();
    ASSERT_NE(popup, nullptr);
    TapOn(Watch(popup->productChildren[0].get()));
    ASSERT_EQ(sdk->shows, std::vector<std::string>{RewardedUnit});
    EXPECT_EQ(popup->curItem.get(), popup->productChildren[0].get());
    // The first advert is still on show, so this tap must not start another.
    TapOn(Watch(popup->productChildren[0].get()));
    EXPECT_EQ(sdk->shows.size(), 1u) << "one advert at a time";

    EndAdvert(true);
    EXPECT_EQ(user->Coins(), 250);
    EXPECT_EQ(analytics.Last("soft_currency")["category"], "store");
    EXPECT_EQ(analytics.Last("soft_currency")["item_id"], "inapp");
    EXPECT_EQ(analytics.Last("soft_currency")["value"], "150");
    EXPECT_FALSE(popup->rewarded);
    EXPECT_EQ(popup->curItem.get(), nullptr);
    ASSERT_NE(Kestrim::Pazzim::UI::Widgets::FlyingCurrency::instance(), nullptr);
    EXPECT_EQ(Kestrim::Pazzim::UI::Widgets::FlyingCurrency::instance()->FlightsInAir(), 1);
    EXPECT_NE(stage.ui->mainCanvas->gameObject()->FindDeep("FlyingCoin"), nullptr)
        << "the coins fly in the popup's grandparent view";
    // The product was let go with the first answer, so a repeated reward finds nothing to grant
    // and the coins stay at 100 + 150 = 250.
    EndAdvert(true); // a stray second answer of the SDK
    EXPECT_EQ(user->Coins(), 250);
}

TEST_F(Shop, AnAdvertLeftEarlyGrantsNothingAndTheNextOneCanStart) {
    StartAdverts();
    ShopPopup* popup = OpenShop();
    ASSERT_NE(popup, nullptr);
    TapOn(Watch(popup->productChildren[0].get()));
    EndAdvert(false);
    EXPECT_EQ(user->Coins(), 0);
    EXPECT_TRUE(analytics.Last("soft_currency").is_null());
    // The item is let go even without a reward, which leaves the popup ready for another advert.
    // The next one has to be loaded first, as the double has reported a single video so far.
    EXPECT_EQ(popup->curItem.get(), nullptr);
    sdk->FireLoaded(AdKind::Rewarded, RewardedUnit, TestSupport::FakeMediation::Info(RewardedUnit));
    Tamrook::Ads::AdUtils::UpdateThreadStack();
    TapOn(Watch(popup->productChildren[0].get()));
    EXPECT_EQ(sdk->shows.size(), 2u);
}

TEST_F(Shop, CoinsOfAWatchedAdvertArriveEvenWhenTheShopClosedMeanwhile) {
    StartAdverts();
    ShopPopup* popup = OpenShop();
    ASSERT_NE(popup, nullptr);
    TapOn(Watch(popup->productChildren[0].get()));
    // The popup closes before the SDK answers, so the grant cannot depend on it being open. From
    // here on the test leaves the popup alone and reads the user's coins.
    popup->Close();
    Frames(2);
    EndAdvert(true);
    EXPECT_EQ(user->Coins(), 150);
}

} // namespace
