#pragma once
// The offer of a bonus puzzle between main-line levels, paid for by a rewarded advert: the puzzle's
// picture, a title and text, the advert button and a skip button. A watched advert accepts and
// closes the popup (the requester starts the bonus puzzle); an advert closed without the reward
// leaves the offer open. Skip answers cancel and closes. The model is a PuzzlesManager::PuzzlePtr.
#include "content/catalog/PuzzlesManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"

namespace Kestrim::Pazzim::UI::Popups {

class BonusPuzzlePopup : public BasePopup {
public:
    static constexpr float LoadDelaySeconds = 0.005f;
    static constexpr float AppearFromScale = 0.8f, AppearFadeSeconds = 0.3f, AppearScaleSeconds = 0.45f;
    static constexpr const char* AdvertPlace = "bonus";

    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Widgets::PuzzleItemPreviewSetter> previewImage;
    Engine::Ref<Engine::UI::Button> AdButton;
    Engine::Ref<Engine::UI::Text> Title, Descr, AdsPrice, Price;

    BonusPuzzlePopup();

    IPopup* SetModel(std::any model) override; // a PuzzlePtr
    void InternalShow() override;
    void OnAdsButtonClick();

    const Core::Managers::PuzzlesManager::PuzzlePtr& Puzzle() const { return puzzle; }

    void Deserialize(Engine::TemplateReader& reader) override;

private:
    void LoadPicture();
    void OnAdReward();
    void OnAdClosed();
    void EndAdvert(); // the main canvas and the advert button back, the advert's handlers dropped

    Core::Managers::PuzzlesManager::PuzzlePtr puzzle;
};

// Shared by the popups that appear this way: alpha from 0 and scale from 0.8.
void PlayAppearAnimation(Engine::UI::CanvasGroup* group, Engine::GameObject* scaled);
// The main canvas on or off, around a full-screen advert; nothing without the UI manager.
void SetMainCanvasEnabled(bool enabled);

} // namespace Kestrim::Pazzim::UI::Popups
