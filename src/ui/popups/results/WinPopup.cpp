/*
 * Starts the jingle and one coroutine when the popup is shown. The coroutine launches its tweens
 * side by side, then waits for a single fixed delay and closes, so no tween's end decides when the
 * popup goes.
 */
#include "ui/popups/results/WinPopup.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "ui/popups/PopupSounds.h"

namespace Kestrim::Pazzim::UI::Popups {

void WinPopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    r.Required("titleStart", titleStart);
    r.Required("title", title);
    r.Required("shadow", shadow);
    r.Required("checkBg", checkBg);
    r.Required("check", check);
    r.Required("bookmark", bookmark);
    r.Required("bookmarkContainer", bookmarkContainer);
    r.Ref("particles1", particles1);
    r.Ref("particles2", particles2);
    r.Ref("particles3", particles3);
}

void WinPopup::InternalShow() {
    PlaySound(JingleSound);
    StartCoroutine(Celebrate());
}

// Chains the disc's tweens by completion: each one starts the next, and the step past the table's
// end stops the chain. Four steps of 0.15 s take 0.6 s, well inside the 1.5 s wait.
void WinPopup::ScaleCheckBg(size_t step) {
    if (step >= std::size(CheckBgScales)) return;
    Engine::Tweens::DOScale(checkBg->gameObject(), CheckBgScales[step], CheckBgStepSeconds)
        .OnComplete([this, step] { ScaleCheckBg(step + 1); });
}

Engine::Routine WinPopup::Celebrate() {
    Engine::UI::Image* shade = shadow.get();
    // The template's alpha is the fade's target, so it is read before the colour is cleared.
    const float shadowAlpha = shade->color.a;
    shade->color = {0, 0, 0, 0};
    Engine::UI::DOFade(shade, shadowAlpha, ShadowFadeSeconds);

    Engine::UI::DOFillAmount(check.get(), 1, CheckFillSeconds);
    Engine::UI::DOFade(bookmark.get(), 1, BookmarkFadeSeconds);
    Engine::Tweens::DOLocalRotate(bookmarkContainer.get(), 0, BookmarkTurnSeconds);

    Engine::GameObject* label = title->gameObject();
    // The title's laid-out position is the destination, so it is read before the label jumps to
    // titleStart.
    const Engine::Vector3 titleAt = label->transform().position();
    label->transform().SetPosition(titleStart->transform().position());
    Engine::Tweens::DOMove(label, titleAt, TitleMoveSeconds);

    checkBg->transform().localScale = {0, 0, 1};
    ScaleCheckBg(0);

    for (const auto* particles : {&particles1, &particles2, &particles3})
        if (Engine::GameObject* burst = particles->get()) burst->SetActive(true);

    Engine::Seconds wait(CloseAfterSeconds);
    co_await wait;
    Close();
}

} // namespace Kestrim::Pazzim::UI::Popups
