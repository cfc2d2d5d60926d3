#pragma once
// A progress bar that fades out when hidden: the bar's fill amount is the progress, the canvas
// group's alpha fades. Template values: "_group" (CanvasGroup), "_bar" (Image).
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <functional>

namespace Kestrim::Pazzim::UI::Widgets {

class Preloader : public Engine::Behaviour {
public:
    static constexpr float FadeSeconds = 0.65f;

    void Show();                                        // fill 0, alpha 1, active
    void SetProgress(float value);                      // 0 to 1
    void Hide(std::function<void()> onHiden = nullptr); // fades out, then Deactivate
    void Deactivate(std::function<void()> onHiden = nullptr);

    void Deserialize(Engine::TemplateReader& reader) override;
    void SetParts(Engine::UI::CanvasGroup* group, Engine::UI::Image* bar); // for views built in code

protected:
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UI::CanvasGroup> _group;
    Engine::Ref<Engine::UI::Image> _bar;
    Engine::TweenHandle doFade;
};

} // namespace Kestrim::Pazzim::UI::Widgets
