#pragma once
// Creates popups by type and keeps one per type, hands them to requesters, places the shared
// dimming background directly under the popup on top, counts the popups on show, announces every
// change and closes popups by type. Also owns the game preloader, a blocking overlay raised while
// the game waits for an outside service. Template values: "popupsHolder" (popups and the
// background are its children), "backgroundImage" (the dimming background), "loader" (the
// preloader view, optional).
#include "common/utils/SingletonBehaviour.h"
#include "engine/core/Event.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/PopupTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI {

class PopupsManager : public Utils::SingletonBehaviour<PopupsManager> {
public:
    using PopupsStateChangedSignal = Engine::Event<>;
    using PopupCallback = std::function<void(BasePopup*)>;

    static constexpr float ShowHidePreloaderDelaySeconds = 1.0f;
    static constexpr float UnlockNativePreloaderSeconds = 15; // the default preloader time-out
    static constexpr float BackgroundFadeSeconds = 0.2f;      // the dimming fades in as a popup opens

    PopupsStateChangedSignal OnStateChangeSignal; // after a show and after RemovePopup closed one
    Engine::Ref<Engine::GameObject> popupsHolder;
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Ref<Engine::GameObject> loader;
    bool isInitialized = false;

    void Initialize(); // an empty cache, the background hidden
    // From the popup's archive over frames, or the cached one at once; the callback gets it
    // inactive and calls Show(). A template that cannot be had is logged and never calls back.
    void AddPopup(PopupTypes type, PopupCallback callback);
    // From built-in resources at once, or the cached one; inactive. Null (logged) when the template
    // cannot be had: check before configuring it.
    BasePopup* AddPopup(PopupTypes type);
    bool IsPopupAdded(PopupTypes type) const; // a popup of the type is open
    bool HasActivePopups() const;
    BasePopup* Peek() const; // the open popup on top; null when none is open
    void RemovePopup(PopupTypes type);
    void ClosePopup(BasePopup* popup);
    std::vector<BasePopup*> CachedPopups() const; // live popups in creation order
    int PopupIndex() const { return _popupIndex; }

    // The game preloader. Short forms: title "key_loading", no message, auto-hide on, 15 s.
    void ShowGamePreloader() { ShowGamePreloader(true); }
    void ShowGamePreloader(bool autoHide) { ShowGamePreloader(autoHide, UnlockNativePreloaderSeconds); }
    void ShowGamePreloader(bool autoHide, float timeout) { ShowGamePreloader(autoHide, timeout, nullptr); }
    void ShowGamePreloader(bool autoHide, float timeout, std::function<void()> callback);
    // Nothing while one shows (its callback is dropped). The title and message are not displayed.
    void ShowGamePreloader(const std::string& title, const std::string& msg, bool autoHide, float timeout,
                           std::function<void()> callback);
    void HideGamePreloader(); // runs and forgets the callback, then hides
    void RemovePreloaderCallback() { onHide = nullptr; }
    bool IsGamePreloaderShowing() const { return _gamePreloaderShowing; }
    // While auto-hide is on, counts the time-out down and hides the preloader when it has run out.
    void UpdatePreloaderTimer(float deltaTime);

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Update() override; // drives the preloader's time-out

private:
    void OnArchiveTemplate(PopupTypes type, const Engine::TemplatePtr& prefab, const PopupCallback& callback);
    // Places a fresh instance under the holder and caches it; null (logged) without a BasePopup.
    BasePopup* Adopt(Engine::GameObject* instance, PopupTypes type, const std::string& where);
    void OnPopupShow(BasePopup* popup);
    void ChangeBackgroundOrder(BasePopup* popup, bool fade);
    void HideBackground();
    BasePopup* Find(PopupTypes type) const;

    std::vector<Engine::Ref<BasePopup>> _cachedPopups;
    int _popupIndex = 0;
    bool _gamePreloaderShowing = false;
    float startShowPreloaderTime = 0;
    bool autoHideGamePreloader = false;
    std::function<void()> onHide;
    Engine::TweenHandle backgroundFade_;
};

} // namespace Kestrim::Pazzim::UI
