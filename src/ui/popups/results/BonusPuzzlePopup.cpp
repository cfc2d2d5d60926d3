/*
 * Offers a bonus puzzle for a rewarded advert, and holds the entrance animation and canvas switch
 * that other popups share. InternalShow starts the entrance and schedules the picture, which is
 * loaded from the puzzle given to SetModel. A click on the advert button locks it and subscribes
 * to the advert's Reward and Closed events. Either event passes through EndAdvert, which undoes
 * all of that, and only the reward then goes on to accept and close.
 */
#include "ui/popups/results/BonusPuzzlePopup.h"

#include "content/UrlGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupSounds.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Tamrook::Ads::AdManager;
using Tamrook::Analytics::AnalyticsEvent;
} // namespace

// Either argument may be null, and then only the other half plays. The scale runs longer than the
// fade, 0.45 s against 0.3 s, so the popup is fully opaque before it stops growing.
void PlayAppearAnimation(Engine::UI::CanvasGroup* group, Engine::GameObject* scaled) {
    if (group) {
        group->alpha = 0;
        Engine::UI::DOFade(group, 1, BonusPuzzlePopup::AppearFadeSeconds);
    }
    if (scaled) {
        scaled->transform().localScale = {BonusPuzzlePopup::AppearFromScale,
                                          BonusPuzzlePopup::AppearFromScale, 1};
        Engine::Tweens::DOScale(scaled, 1, BonusPuzzlePopup::AppearScaleSeconds)
            .SetEase(Engine::Ease::OutQuint);
    }
}

void SetMainCanvasEnabled(bool enabled) {
    if (UIManager* ui = UIManager::instance())
        if (Engine::UI::Canvas* canvas = ui->mainCanvas.get()) canvas->SetEnabled(enabled);
}

BonusPuzzlePopup::BonusPuzzlePopup() {
    openMotion = false; // it appears its own way
    RegisterAction("OnAdsButtonClick", [this] { OnAdsButtonClick(); });
}

void BonusPuzzlePopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    // The template has the last word here: the shared opening motion stays off unless "openMotion"
    // asks for it.
    openMotion = r.Bool("openMotion", false);
    r.Required("canvasGroup", canvasGroup);
    r.Required("previewImage", previewImage);
    r.Required("AdButton", AdButton);
    r.Ref("Title", Title);
    r.Ref("Descr", Descr);
    r.Ref("AdsPrice", AdsPrice);
    r.Ref("Price", Price);
}

IPopup* BonusPuzzlePopup::SetModel(std::any model) {
    // A value of any other type is ignored and the earlier puzzle stays.
    if (auto* p = std::any_cast<Core::Managers::PuzzlesManager::PuzzlePtr>(&model)) puzzle = *p;
    return this;
}

void BonusPuzzlePopup::InternalShow() {
    // The load is put off by LoadDelaySeconds and reads the puzzle only when it fires; without one
    // it does nothing.
    Invoke("LoadPicture", LoadDelaySeconds, [this] { LoadPicture(); });
    PlayAppearAnimation(canvasGroup.get(), canvasGroup->gameObject());
    Tamrook::Analytics::AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMPopup,
                                                 {{AnalyticsEvent::ParameterPopupId, "bonus_level"},
                                                  {AnalyticsEvent::ParameterShowReason, "auto"},
                                                  {AnalyticsEvent::ParameterAction, "show"}});
}

void BonusPuzzlePopup::LoadPicture() {
    if (!puzzle) return;
    const std::string url = Support::UrlGenerator::GetImageUrl(*puzzle, false);
    // The callback holds the widget, not the popup, and its own copy of the url, so it stays valid
    // if the popup goes away during the load.
    const Engine::Ref<Widgets::PuzzleItemPreviewSetter> setter = previewImage;
    // Once shown, asked for again with the shown picture kept until the new one is there.
    previewImage->SetImage(
        url, true, false, true, 0,
        [setter, url](bool, int) {
            // No callbacks are passed this time, so the picture is asked for a second time but not
            // again after that.
            if (auto* s = setter.get()) s->SetImage(url, true, false, true, 0, nullptr, nullptr, true);
        },
        nullptr);
}

void BonusPuzzlePopup::OnAdsButtonClick() {
    PlaySound(ClickSound);
    // Locked before the advert is requested, so a second tap can't subscribe the handlers twice.
    // EndAdvert unlocks it.
    AdButton->SetInteractable(false);
    AdManager* ads = AdManager::instance();
    if (!ads) {
        // Takes the same path as a closed advert, which makes the button just locked usable again.
        OnAdClosed(); // no advert service: the offer stays open
        return;
    }
    ads->ShowRewardedFor(AdvertPlace, [] { SetMainCanvasEnabled(false); });
    // Subscribed as object and method, not as lambdas, so that EndAdvert can name the same pair to
    // remove them.
    AdManager::Reward.Add(this, &BonusPuzzlePopup::OnAdReward);
    AdManager::Closed.Add(this, &BonusPuzzlePopup::OnAdClosed);
}

// Both handlers are dropped whichever event came first. Otherwise the Closed event of a rewarded
// advert could still reach the popup, and the next click would add a second pair.
void BonusPuzzlePopup::EndAdvert() {
    AdManager::Reward.Remove(this, &BonusPuzzlePopup::OnAdReward);
    AdManager::Closed.Remove(this, &BonusPuzzlePopup::OnAdClosed);
    SetMainCanvasEnabled(true);
    AdButton->SetInteractable(true);
}

void BonusPuzzlePopup::OnAdReward() {
    // Cleaned up before closing, so the canvas is back and no advert handler points at a popup
    // that is going away.
    EndAdvert();
    AcceptAndClose();
}

void BonusPuzzlePopup::OnAdClosed() {
    EndAdvert();
}

} // namespace Kestrim::Pazzim::UI::Popups
