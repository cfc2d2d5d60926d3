#pragma once
// The rate-the-game popup (RateUpGamePopup): five stars over a slider; dragging or tapping along
// them picks one to five stars, grows the picked ones one after another and raises the custom
// action "star0" ... "star4". The rate button (accept) is usable once a star is picked; closing
// is a cancel. The requester (start-up's rate flow) reads the rating from the custom action.
// Template values: "canvasGroup", "starOn", "starOff" (sprites), "stars" (the five star images,
// left to right, each on an image of its empty slot), "slider" (0 to 5), "rateButton".
#include "engine/texture/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/popups/BasePopup.h"

#include <vector>

namespace Kestrim::Pazzim::UI::Popups {

class RateUpGamePopup : public BasePopup {
public:
    static constexpr int StarCount = 5;
    static constexpr float FadeSeconds = 0.3f, GrowSeconds = 0.45f, FromScale = 0.8f;
    static constexpr float StarSeconds = 0.125f, StarStagger = 0.1f;

    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::SpritePtr starOn, starOff;
    std::vector<Engine::Ref<Engine::UI::Image>> stars;
    Engine::Ref<Engine::UI::Slider> slider;
    Engine::Ref<Engine::UI::Button> rateButton;
    std::vector<Engine::TweenHandle> starsTweens; // one slot per star
    int lastIndex = -1;                           // the star picked last

    void InternalShow() override;
    void PickStar(int index); // 0 to 4; a second pick of the same star does nothing
    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSliderChanged(float value);
    Engine::TweenHandle fade_, grow_;
};

} // namespace Kestrim::Pazzim::UI::Popups
