/*
 * Runs the popup shown after a lost level: its entrance, its analytics event and the rewarded
 * advert behind its button. A click asks AdManager for the advert and hooks its Reward and Closed
 * events; the reward accepts and closes the popup, while a plain close leaves it open. The main
 * canvas is off while the advert runs, and both outcomes turn it back on.
 */
#include "ui/popups/levelfailed/LevelFailedPopup.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/navigation/UIManager.h"

namespace Kestrim::Pazzim::UI::Popups {

namespace {
using Tamrook::Ads::AdManager;
using E = Tamrook::Analytics::AnalyticsEvent;
} // namespace

LevelFailedPopup::LevelFailedPopup() {
    openMotion = false; // it has a motion of its own
    // Going on is neither accept nor cancel: the popup answers with the custom action "nextLevel"
    // and closes.
    RegisterAction("NextLevel", [this] { CustomActAndClose(NextLevelAction); });
    RegisterAction("OnAdsButtonClick", [this] { OnAdsButtonClick(); });
}

void LevelFailedPopup::Deserialize(Engine::TemplateReader& reader) {
    BasePopup::Deserialize(reader);
    // Set again after the base class has read the template, so the shared opening motion stays off
    // whatever the base does there.
    openMotion = false;
    reader.Required("canvasGroup", canvasGroup);
    reader.Required("AdButton", AdButton);
}

void LevelFailedPopup::InternalShow() {
    // The start values are set before the tweens, which run from 0 to 1 in 0.3 s for alpha and
    // from 0.8 to 1 in 0.45 s for scale. Without the group the popup appears without motion, and
    // the event below is still sent.
    if (Engine::UI::CanvasGroup* group = canvasGroup.get()) {
        group->alpha = 0;
        group->transform().localScale = {0.8f, 0.8f, 1};
        Engine::UI::DOFade(group, 1, 0.3f);
        Engine::Tweens::DOScale(group->gameObject(), 1, 0.45f).SetEase(Engine::Ease::OutQuint);
    }
    Tamrook::Analytics::Parameters p = Tamrook::Analytics::Parameters::object();
    p[E::ParameterPopupId] = "level_failed";
    p[E::ParameterShowReason] = "level_failed";
    p[E::ParameterAction] = "show";
    Tamrook::Analytics::AnalyticsUtil::SendEvent(E::EventAMPopup, p);
}

void LevelFailedPopup::OnAdsButtonClick() {
    AdManager* ads = AdManager::instance();
    // Without an advert service the click does nothing and the button stays usable.
    if (!ads) return;
    // The callbacks below may run after the popup is gone, so they hold this reference and test it
    // before they touch anything.
    const Engine::Ref<LevelFailedPopup> self(this);
    ads->ShowRewardedFor(AdvertPlace, [self] {
        if (self) self->SetMainCanvas(false);
    });
    SetAdButton(false);
    AdManager::Reward.Add([self] {
        if (!self) return;
        self->SetMainCanvas(true);
        // Set before AcceptAndClose, so code that handles the accept can already read the flag.
        self->failedVideoRewarded = true;
        self->SetAdButton(true);
        self->AcceptAndClose();
    });
    // Closing the advert only restores the canvas and the button; the player can try again or
    // choose another way out.
    AdManager::Closed.Add([self] {
        if (!self) return;
        self->SetMainCanvas(true);
        self->SetAdButton(true);
    });
}

// Does nothing when the UI manager or its main canvas is absent.
void LevelFailedPopup::SetMainCanvas(bool enabled) {
    if (UIManager* ui = UIManager::instance())
        if (Engine::UI::Canvas* canvas = ui->mainCanvas.get()) canvas->SetEnabled(enabled);
}

void LevelFailedPopup::SetAdButton(bool enabled) {
    if (Engine::UI::Button* button = AdButton.get()) button->SetInteractable(enabled);
}

} // namespace Kestrim::Pazzim::UI::Popups
