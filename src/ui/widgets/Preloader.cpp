/*
 * Shows progress on a bar and fades it out through one tween handle, which Show, Hide and
 * OnDestroy each stop first.
 */
#include "ui/widgets/Preloader.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI::Widgets {

void Preloader::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("_group", _group);
    reader.Ref("_bar", _bar);
}

void Preloader::SetParts(Engine::UI::CanvasGroup* group, Engine::UI::Image* bar) {
    _group = group;
    _bar = bar;
}

void Preloader::Show() {
    // A fade still running from Hide would otherwise go on lowering the alpha and deactivate the
    // bar just shown.
    doFade.Kill();
    if (_bar) _bar->SetFillAmount(0);
    if (_group) _group->alpha = 1;
    gameObject()->SetActive(true);
}

void Preloader::SetProgress(float value) {
    if (_bar) _bar->SetFillAmount(value);
}

void Preloader::Hide(std::function<void()> onHiden) {
    doFade.Kill();
    // Without a group there is nothing to fade, so the callback runs before Hide returns.
    if (!_group) return Deactivate(std::move(onHiden));
    doFade =
        Engine::UI::DOFade(_group.get(), 0, FadeSeconds).OnComplete([this, onHiden = std::move(onHiden)] {
            Deactivate(onHiden);
        });
}

void Preloader::Deactivate(std::function<void()> onHiden) {
    gameObject()->SetActive(false);
    if (onHiden) onHiden();
}

void Preloader::OnDestroy() {
    // The fade's completion uses this object, so it must not outlive it.
    doFade.Kill();
    Engine::Resources::UnloadUnusedAssets();
}

} // namespace Kestrim::Pazzim::UI::Widgets
