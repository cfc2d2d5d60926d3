/*
 * Offers a puzzle pack for coins or for watching adverts and reports the chosen way as a custom
 * action; the purchase itself is not made here. SetModel has to supply the pack before
 * InternalShow, which fills in prices and buttons, starts the fade and schedules the preview
 * picture.
 */
#include "ui/popups/buypack/BuyPuzzlesPackPopup.h"

#include "common/utils/CommonUtils.h"
#include "content/UrlGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "player/economy/GameShopManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/cells/PackTexts.h"
#include "ui/popups/results/BonusPuzzlePopup.h"
#include "ui/widgets/Localized.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;

// The coins the pack costs: the shop's price list when the shop runs, else the same rule by hand.
int CoinPrice(Models::PuzzlesPackItemModel& pack) {
    // The fallback rule also applies when the shop runs but has no price information for this
    // pack.
    if (auto* shop = Core::Managers::GameShopManager::instance())
        if (auto price = shop->ShopSettings.GamesPriceListSettings.GetAndCachePriceInfo(pack))
            return price->Price();
    return Models::GamePriceListSettings::PackCoinPrice(pack);
}
} // namespace

BuyPuzzlesPackPopup::BuyPuzzlesPackPopup() {
    openMotion = false; // it fades and scales in its own way
    RegisterAction("BuyForAds", [this] { CustomAction(ActionForAds); });
    RegisterAction("BuyForCoins", [this] { CustomAction(ActionForCoins); });
}

void BuyPuzzlesPackPopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    // Set again after the base class has read the template, so the constructor's choice holds
    // whatever that read did.
    openMotion = false;
    r.Required("previewImage", previewImage);
    r.Required("AdButton", AdButton);
    r.Required("canvasGroup", canvasGroup);
    r.Ref("CoinButton", CoinButton);
    r.Ref("Title", Title);
    r.Ref("Descr", Descr);
    r.Ref("AdsPrice", AdsPrice);
    r.Ref("Price", Price);
}

IPopup* BuyPuzzlesPackPopup::SetModel(std::any model) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a model
    // that is not exactly a PackPtr leaves the earlier pack in place.
    if (auto* p = std::any_cast<Core::Managers::PuzzlesManager::PackPtr>(&model)) pack = *p;
    return this;
}

void BuyPuzzlesPackPopup::InternalShow() {
    // Hidden first and shown again only for an advert pack, so it stays hidden when there is no
    // pack.
    if (auto* button = AdButton.get()) button->gameObject()->SetActive(false);
    if (auto* label = Title.get()) label->SetText(Widgets::Localized("key_unlock_category"));
    if (pack) {
        if (auto* label = Price.get())
            label->SetText(Utils::CommonUtils::GetStringNumberFormat(CoinPrice(*pack)));
        // An advert pack's price counts adverts: it opens by watching them, never for coins.
        if (auto* button = CoinButton.get()) button->gameObject()->SetActive(!pack->ForAds);
        if (pack->ForAds) {
            if (auto* button = AdButton.get()) button->gameObject()->SetActive(true);
            if (auto* label = AdsPrice.get()) label->SetText(ListItems::PackTexts::AdsLabel(*pack));
        }
    }
    Appear();
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMPopup, {{AnalyticsEvent::ParameterPopupId, "bonus_level"},
                                                            {AnalyticsEvent::ParameterShowReason, "click"},
                                                            {AnalyticsEvent::ParameterAction, "show"}});
}

void BuyPuzzlesPackPopup::Appear() {
    auto* group = canvasGroup.get();
    // Read before the animation starts, since that may change the alpha. A missing group counts as
    // opaque, which leaves only LoadDelaySeconds to wait.
    const bool opaque = !group || group->alpha >= 1;
    PlayAppearAnimation(group, group ? group->gameObject() : nullptr);
    // The picture is asked for once the popup is opaque (at once when it already was).
    Invoke("LoadPreview", (opaque ? 0 : AppearFadeSeconds) + LoadDelaySeconds, [this] { LoadPreview(); });
}

void BuyPuzzlesPackPopup::LoadPreview() {
    auto* preview = previewImage.get();
    if (!preview || !pack) return;
    // The callback schedules this method again after RetrySeconds, under the same name as the
    // first delayed load.
    preview->SetImage(Support::UrlGenerator::GetPackPreviewUrl(*pack), true, false, true, 0, nullptr,
                      [this] { Invoke("LoadPreview", RetrySeconds, [this] { LoadPreview(); }); });
}

void BuyPuzzlesPackPopup::InternalClose() {
    // Both the first load and a pending retry carry this name, so one call stops either from
    // running after the popup has closed.
    CancelInvoke("LoadPreview");
}

} // namespace Kestrim::Pazzim::UI::Popups
