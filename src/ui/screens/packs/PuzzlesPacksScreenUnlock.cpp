// The packs screen's unlocking of a locked pack: with coins through the game shop (the shop popup
// when they fall short) or by watching rewarded adverts one by one, from the screen's own buy
// buttons or from the unlock popup.
#include "common/MainFlags.h"
#include "engine/core/Log.h"
#include "player/economy/GameShopManager.h"
#include "services/ads/AdManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/results/BonusPuzzlePopup.h"
#include "ui/screens/packs/PacksAnalytics.h"
#include "ui/screens/packs/PuzzlesPacksScreen.h"

namespace Kestrim::Pazzim::UI::Screens {
namespace {
using Core::Managers::GameShopManager;
using Tamrook::Ads::AdManager;

void CloseUnlockPopup() {
    if (auto* popups = PopupsManager::instance()) popups->RemovePopup(PopupTypes::BuyPuzzlesPackPopup);
}
} // namespace

void PuzzlesPacksScreen::OpenBuyPackPopup() {
    auto* popups = PopupsManager::instance();
    if (!popups || !selectedPack) return;
    const Engine::Ref<PuzzlesPacksScreen> self(this);
    const PackPtr pack = selectedPack;
    popups->AddPopup(PopupTypes::BuyPuzzlesPackPopup, [self, pack](BasePopup* popup) {
        popup->SetModel(pack)
            ->SetCustomActionCallback([self](const std::string& action) {
                if (auto* screen = self.get()) screen->OnBuyPopupAction(action);
            })
            ->Show();
    });
}

void PuzzlesPacksScreen::OnBuyPackClick() {
    if (!selectedPack) return;
    if (selectedPack->ForAds && !selectedPack->IsPurchased())
        StartAdvertFlow();
    else
        StartCoinFlow();
}

void PuzzlesPacksScreen::OnBuyPopupAction(const std::string& action) {
    if (action == ActionForAds) {
        needShowBuyPackPopup = true;
        StartAdvertFlow();
    } else if (action != ActionNothing) {
        StartCoinFlow();
    }
}

void PuzzlesPacksScreen::StartCoinFlow() {
    auto* shop = GameShopManager::instance();
    const PackPtr pack = selectedPack;
    if (!pack || pack->IsPurchased()) return;
    if (!shop) {
        Engine::Debug::LogError("PuzzlesPacksScreen: no game shop; the pack cannot be bought");
        return;
    }
    // The shop takes the coins, records the pack, counts the achievement and quest step and sends
    // the coin report; too few coins buy nothing, and the player is shown where to get more.
    if (!shop->BuyPackForCoins(*pack)) {
        OpenShop();
        return;
    }
    CloseUnlockPopup();
    ShowPackView(pack);
    Unlocked(pack, "coins");
}

void PuzzlesPacksScreen::StartAdvertFlow() {
    CloseUnlockPopup();
    auto* ads = AdManager::instance();
    const PackPtr pack = selectedPack;
    if (!ads || !pack) return;
    const Engine::Ref<PuzzlesPacksScreen> self(this);
    ads->ShowRewardedFor(AdvertPlace, [] { Popups::SetMainCanvasEnabled(false); });
    AdManager::Reward.Add([self, pack] {
        Popups::SetMainCanvasEnabled(true);
        PacksAnalytics::PackRewarded(*pack);
        // The advert counts for the pack even if the screen went away meanwhile.
        auto* shop = GameShopManager::instance();
        const bool unlocked = shop && shop->AddPackAdvert(*pack);
        if (auto* screen = self.get()) screen->OnPackAdvertReward(pack, unlocked);
    });
    AdManager::Closed.Add([] { Popups::SetMainCanvasEnabled(true); });
}

void PuzzlesPacksScreen::OnPackAdvertReward(const PackPtr& pack, bool unlocked) {
    if (unlocked) {
        ShowPackView(pack);
        Unlocked(pack, "rewarded");
    } else if (needShowBuyPackPopup) {
        OpenBuyPackPopup();
    }
    UpdateViews();
    Refill(ScrollPosition(currentScreenState));
}

void PuzzlesPacksScreen::Unlocked(const PackPtr& pack, const std::string& type) {
    needShowBuyPackPopup = false;
    PacksAnalytics::PackUnlocked(*pack, type);
}

} // namespace Kestrim::Pazzim::UI::Screens
