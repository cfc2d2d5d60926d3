#pragma once
// The popup of a lives puzzle whose hearts are gone: play again (cancel), go on to the next level
// (the custom action "nextLevel"), or watch a rewarded advert for three more hearts (accept, only
// once the advert granted its reward). It fades and grows in by itself. Template values: the base
// popup's, "canvasGroup" (what fades in), "AdButton" (the advert button); the template's buttons
// call the named actions "CancelAndClose", "NextLevel" and "OnAdsButtonClick".
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "ui/popups/BasePopup.h"

namespace Kestrim::Pazzim::UI::Popups {

class LevelFailedPopup : public BasePopup {
public:
    static constexpr const char* AdvertPlace = "failed";
    static constexpr const char* NextLevelAction = "nextLevel";

    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::Button> AdButton;
    bool failedVideoRewarded = false;

    LevelFailedPopup();

    void InternalShow() override;
    void OnAdsButtonClick();

    void Deserialize(Engine::TemplateReader& reader) override;

private:
    void SetMainCanvas(bool enabled);
    void SetAdButton(bool enabled);
};

} // namespace Kestrim::Pazzim::UI::Popups
