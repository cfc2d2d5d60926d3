#pragma once
// Offers to unlock a locked pack: its preview, its coin price, and for an advert pack the advert
// progress ("Watch 1/3"). It buys nothing itself: its buttons raise custom actions that the packs
// screen carries out ("buyPuzzlesPackForAds" for the advert button, "buyPuzzlesPackForCoins" for
// the coin button; template actions "BuyForAds" and "BuyForCoins"). The model is the pack
// (PuzzlesManager::PackPtr). Template values: "previewImage" (a PuzzleItemPreviewSetter),
// "AdButton", "CoinButton", "Title", "Descr", "AdsPrice", "Price", "canvasGroup" (what fades and
// scales in).
#include "content/catalog/PuzzlesManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"

namespace Kestrim::Pazzim::UI::Popups {

class BuyPuzzlesPackPopup : public BasePopup {
public:
    static constexpr const char* ActionForAds = "buyPuzzlesPackForAds";
    static constexpr const char* ActionForCoins = "buyPuzzlesPackForCoins";
    static constexpr float AppearFadeSeconds = 0.3f; // the common appearing of PlayAppearAnimation
    static constexpr float LoadDelaySeconds = 0.001f, RetrySeconds = 1;

    Engine::Ref<Widgets::PuzzleItemPreviewSetter> previewImage;
    Engine::Ref<Engine::UI::Button> AdButton, CoinButton;
    Engine::Ref<Engine::UI::Text> Title, Descr, AdsPrice, Price;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Core::Managers::PuzzlesManager::PackPtr pack;

    BuyPuzzlesPackPopup();
    IPopup* SetModel(std::any model) override; // a PuzzlesManager::PackPtr; anything else is ignored
    void InternalShow() override;
    void InternalClose() override;

    void Deserialize(Engine::TemplateReader& reader) override;

private:
    void Appear();
    void LoadPreview();
};

} // namespace Kestrim::Pazzim::UI::Popups
