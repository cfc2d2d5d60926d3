/*
 * Turns slider movement into a star pick and animates the difference from the pick before.
 * InternalShow puts stars, tweens, button and lastIndex back to their starting state, then
 * OnSliderChanged converts the value and hands it to PickStar. The tween handles are kept so that
 * a new pick, a new showing or destruction can stop growth that is still running or delayed.
 */
#include "ui/popups/settings/RateUpGamePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/widgets/ButtonState.h"

#include <algorithm>
#include <cmath>

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Tamrook::Analytics::AnalyticsEvent;
} // namespace

void RateUpGamePopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    r.Required("canvasGroup", canvasGroup);
    starOn = r.Sprite("starOn");
    starOff = r.Sprite("starOff");
    r.Refs("stars", stars);
    // PickStar and InternalShow index the stars by StarCount, so a list of another length is
    // reported at load.
    if (stars.size() != StarCount) r.Error("'stars' must list the five star images");
    r.Required("slider", slider);
    r.Required("rateButton", rateButton);
}

void RateUpGamePopup::Awake() {
    // Each star grows over its empty slot: the star's parent.
    for (const auto& star : stars) {
        if (starOn) star->sprite = starOn;
        Engine::GameObject* slot = star->gameObject()->parent();
        if (Engine::UI::Image* empty = slot ? slot->GetComponent<Engine::UI::Image>() : nullptr;
            empty && starOff)
            empty->sprite = starOff;
    }
    slider->onValueChanged.AddListener(this, &RateUpGamePopup::OnSliderChanged);
}

void RateUpGamePopup::InternalShow() {
    Tamrook::Analytics::AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMPopup,
                                                 {{AnalyticsEvent::ParameterPopupId, "rate_us"},
                                                  {AnalyticsEvent::ParameterShowReason, "rate_us"},
                                                  {AnalyticsEvent::ParameterAction, "show"}});
    // Tweens left from an earlier showing would go on scaling the stars after they are set to zero
    // below.
    for (auto& tween : starsTweens)
        tween.Kill();
    starsTweens.assign(StarCount, Engine::TweenHandle());
    for (const auto& star : stars)
        star->transform().localScale = {0, 0, 1};
    // Matches no star, so the first pick of this showing is not taken for a repeat.
    lastIndex = -1;
    Widgets::SetUsable(rateButton.get(), false);
    canvasGroup->alpha = 0;
    transform().localScale = {FromScale, FromScale, 1};
    fade_.Kill();
    grow_.Kill();
    fade_ = Engine::UI::DOFade(canvasGroup.get(), 1, FadeSeconds);
    grow_ = Engine::Tweens::DOScale(gameObject(), 1.f, GrowSeconds).SetEase(Engine::Ease::OutQuint);
}

void RateUpGamePopup::OnSliderChanged(float value) {
    // Zero picks nothing, and the negated test turns away NaN as well.
    if (!(value > 0)) return;
    Widgets::SetUsable(rateButton.get(), true);
    // Any part of a star counts as the whole one: 0.1 gives index 0, 2.3 gives index 2 and 5 gives
    // index 4.
    PickStar(static_cast<int>(std::ceil(value)) - 1);
}

void RateUpGamePopup::PickStar(int index) {
    index = std::clamp(index, 0, StarCount - 1);
    if (index == lastIndex) return;
    lastIndex = index;
    if (starsTweens.size() != StarCount) starsTweens.assign(StarCount, Engine::TweenHandle());
    int growing = 0;
    for (int j = 0; j < StarCount; ++j) {
        Engine::GameObject* star = stars[j]->gameObject();
        if (j > index) {
            // A delayed tween would otherwise bring the star back after it is hidden.
            starsTweens[j].Kill();
            star->transform().localScale = {0, 0, 1};
        } else if (star->transform().localScale.x < 1) {
            starsTweens[j].Kill();
            starsTweens[j] = Engine::Tweens::DOScale(star, 1.f, StarSeconds)
                                 .SetDelay(StarStagger * static_cast<float>(growing));
            ++growing;
        }
    }
    CustomAction("star" + std::to_string(index));
}

// Stops the tweens while the objects they animate are still there, before the base class tears
// down.
void RateUpGamePopup::OnDestroy() {
    for (auto& tween : starsTweens)
        tween.Kill();
    fade_.Kill();
    grow_.Kill();
    BasePopup::OnDestroy();
}

} // namespace Kestrim::Pazzim::UI::Popups
