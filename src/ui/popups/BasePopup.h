#pragma once
// The base of every popup controller: its six events (show, accept, reject, cancel, close, custom
// action), the configuration a requester chains through IPopup, and the show and close protocol
// the popup manager relies on. Template values: "backColor" (the dimming colour while it is on top),
// "isCached", the labels "titleField", "textField", "textFieldUI" (each optional), "openMotion"
// (false for a popup that moves itself), "panel" (what the opening motion scales), and the
// template listeners "onShow", "onAccept", "onReject", "onCancel", "onClose", "onCustomAction".
// Named actions for buttons in templates: Accept, Reject, Cancel, Close, AcceptAndClose,
// RejectAndClose, CancelAndClose.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/texture/Texture2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "ui/popups/IPopup.h"
#include "ui/popups/PopupTypes.h"

#include <memory>

namespace Kestrim::Pazzim::UI {

class BasePopup : public Engine::Behaviour, public IPopup {
public:
    using ShowPopupEvent = Engine::UnityEvent<BasePopup*>;
    using CustomPopupEvent = Engine::UnityEvent<const std::string&>;

    static constexpr float OpenSeconds = 0.3f, OpenFromScale = 0.85f;

    Engine::Color32 backColor{0, 0, 0, 0xC8};
    bool isCached = false; // deactivated and reused on close; otherwise destroyed
    Engine::Ref<Engine::UI::Text> titleField, textField, textFieldUI;
    PopupTypes popupType = PopupTypes::BadConnectionPopup;
    ShowPopupEvent OnShow;
    std::unique_ptr<CustomPopupEvent> OnCustomAction; // created on first use
    Engine::UnityEvent<> OnAccept, OnReject, OnCancel, OnClose;
    bool openMotion = true;                // the panel scales up as the popup opens
    Engine::Ref<Engine::GameObject> panel; // default: the root's first child

    BasePopup();

    // IPopup.
    void Show() override; // nothing when already active
    IPopup* SetAcceptCallback(std::function<void()> callback) override;
    IPopup* SetRejectCallback(std::function<void()> callback) override;
    IPopup* SetCustomActionCallback(std::function<void(const std::string&)> customActionCallback) override;
    IPopup* SetCancelCallback(std::function<void()> callback) override;
    IPopup* SetCancelCallReject() override;
    IPopup* SetCloseCallback(std::function<void()> callback) override;
    IPopup* SetContentState(PopupContentState state) override;
    IPopup* SetModel(std::any model) override;
    IPopup* SetTitle(const std::string& title) override;
    IPopup* SetTextField(const std::string& text) override;
    IPopup* SetData(const std::string& key, std::any data) override;

    virtual void CustomAction(const std::string& action); // raises OnCustomAction
    // Removes the run-time listeners of the answer events (of OnShow only when it also has
    // template listeners).
    virtual void Reset();
    virtual void InternalShow() {}  // the subclass fills its content
    virtual void InternalClose() {} // the subclass tidies up

    bool IsCached() const { return isCached; }
    void Accept();
    void Reject();
    void Cancel();
    void AcceptAndClose();
    void RejectAndClose();
    void CancelAndClose();
    void CustomActAndClose(const std::string& action);
    void Close(); // Reset (when cached), the manager's close, InternalClose, OnClose

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void OnDestroy() override;

private:
    void PlayOpenMotion();
    CustomPopupEvent& CustomEvent();
    Engine::TweenHandle openTween_;
};

} // namespace Kestrim::Pazzim::UI
