/*
 * Runs the life of a popup: callers add callbacks and texts through the chainable Set methods,
 * Show activates the view and plays the opening scale, and the registered actions raise the
 * matching events. Close tells PopupsManager first, then calls InternalClose and raises OnClose. A
 * cached popup is used again, so Close begins by stripping its listeners with Reset, and callbacks
 * have to be set anew for each request.
 */
#include "ui/popups/BasePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "ui/popups/PopupsManager.h"

#include <algorithm>
#include <cmath>

namespace Kestrim::Pazzim::UI {

BasePopup::BasePopup() {
    RegisterAction("Accept", [this] { Accept(); });
    RegisterAction("Reject", [this] { Reject(); });
    RegisterAction("Cancel", [this] { Cancel(); });
    RegisterAction("Close", [this] { Close(); });
    RegisterAction("AcceptAndClose", [this] { AcceptAndClose(); });
    RegisterAction("RejectAndClose", [this] { RejectAndClose(); });
    RegisterAction("CancelAndClose", [this] { CancelAndClose(); });
}

void BasePopup::Deserialize(Engine::TemplateReader& r) {
    const Engine::Color c = r.ColorValue("backColor", {0, 0, 0, 0xC8 / 255.f});
    // Clamped before the conversion, so 1.5 gives 255 instead of overflowing the byte; the default
    // alpha of 0xC8 / 255 comes back as 200.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    backColor = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    isCached = r.Bool("isCached", isCached);
    r.Ref("titleField", titleField);
    r.Ref("textField", textField);
    r.Ref("textFieldUI", textFieldUI);
    openMotion = r.Bool("openMotion", openMotion);
    r.Ref("panel", panel);
    // Without a configured panel the first child is the one that scales; with no child either,
    // PlayOpenMotion does nothing.
    if (!panel && r.self()->childCount() > 0) panel = r.self()->GetChild(0);
    r.Listeners("onShow", OnShow);
    r.Listeners("onAccept", OnAccept);
    r.Listeners("onReject", OnReject);
    r.Listeners("onCancel", OnCancel);
    r.Listeners("onClose", OnClose);
    // Asked first, because CustomEvent() would create the event even for a popup whose template
    // has no such listeners.
    if (r.Has("onCustomAction")) r.Listeners("onCustomAction", CustomEvent());
}

BasePopup::CustomPopupEvent& BasePopup::CustomEvent() {
    if (!OnCustomAction) OnCustomAction = std::make_unique<CustomPopupEvent>();
    return *OnCustomAction;
}

void BasePopup::Show() {
    Engine::GameObject* view = gameObject();
    // A view that is already active is left alone, so OnShow is not raised again; the view has to
    // be inactive for Show to work.
    if (view->activeSelf()) return;
    view->SetActive(true);
    InternalShow();
    PlayOpenMotion();
    OnShow.Invoke(this);
}

void BasePopup::PlayOpenMotion() {
    Engine::GameObject* target = panel.get();
    if (!openMotion || !target) return;
    // Stops an earlier tween, which would otherwise write over the start scale set next.
    openTween_.Kill();
    target->transform().localScale = {OpenFromScale, OpenFromScale, 1};
    // OutBack runs a little past full size before it settles at 1.
    openTween_ = Engine::Tweens::DOScale(target, 1.f, OpenSeconds).SetEase(Engine::Ease::OutBack);
}

IPopup* BasePopup::SetAcceptCallback(std::function<void()> callback) {
    // Adds to the listeners already there instead of replacing them, as the other callback setters
    // do.
    OnAccept.AddListener(std::move(callback));
    return this;
}
IPopup* BasePopup::SetRejectCallback(std::function<void()> callback) {
    OnReject.AddListener(std::move(callback));
    return this;
}
IPopup* BasePopup::SetCustomActionCallback(std::function<void(const std::string&)> customActionCallback) {
    CustomEvent().AddListener(std::move(customActionCallback));
    return this;
}
IPopup* BasePopup::SetCancelCallback(std::function<void()> callback) {
    OnCancel.AddListener(std::move(callback));
    return this;
}
IPopup* BasePopup::SetCancelCallReject() {
    // With this set, CancelAndClose raises OnCancel, from there OnReject, and closes last.
    OnCancel.AddListener([this] { Reject(); });
    return this;
}
IPopup* BasePopup::SetCloseCallback(std::function<void()> callback) {
    // A cached popup's run-time close listeners are removed before OnClose is raised.
    if (isCached)
        Engine::Debug::LogError(std::string("BasePopup: a close callback on the cached popup ") +
                                ToString(popupType) +
                                " never runs; a popup whose requesters set one must not be cached");
    OnClose.AddListener(std::move(callback));
    return this;
}
// The base popup ignores the content state, and likewise the model and data below.
IPopup* BasePopup::SetContentState(PopupContentState) {
    return this;
}
IPopup* BasePopup::SetModel(std::any) {
    return this;
}
IPopup* BasePopup::SetData(const std::string&, std::any) {
    return this;
}
IPopup* BasePopup::SetTitle(const std::string& title) {
    if (Engine::UI::Text* label = titleField.get()) label->SetText(title);
    return this;
}
IPopup* BasePopup::SetTextField(const std::string& text) {
    if (Engine::UI::Text* label = textField.get()) label->SetText(text);
    if (Engine::UI::Text* label = textFieldUI.get()) label->SetText(text);
    return this;
}

void BasePopup::CustomAction(const std::string& action) {
    CustomEvent().Invoke(action);
}

void BasePopup::Reset() {
    OnAccept.RemoveAllListeners();
    OnReject.RemoveAllListeners();
    OnCancel.RemoveAllListeners();
    OnClose.RemoveAllListeners();
    if (OnCustomAction) OnCustomAction->RemoveAllListeners();
    if (OnShow.GetPersistentEventCount() > 0) OnShow.RemoveAllListeners();
}

void BasePopup::Accept() {
    OnAccept.Invoke();
}
void BasePopup::Reject() {
    OnReject.Invoke();
}
void BasePopup::Cancel() {
    OnCancel.Invoke();
}
void BasePopup::AcceptAndClose() {
    // Accept has to come first: on a cached popup Close removes the accept listeners, and the
    // callback would be lost. The other pairs keep the same order for the same reason.
    Accept();
    Close();
}
void BasePopup::RejectAndClose() {
    Reject();
    Close();
}
void BasePopup::CancelAndClose() {
    Cancel();
    Close();
}
void BasePopup::CustomActAndClose(const std::string& action) {
    CustomAction(action);
    Close();
}

void BasePopup::Close() {
    if (isCached) Reset();
    if (PopupsManager* manager = PopupsManager::instance()) manager->RemovePopup(popupType);
    InternalClose();
    OnClose.Invoke();
}

void BasePopup::OnDestroy() {
    // The tween is stopped here so that it does not outlive the popup whose panel it scales.
    openTween_.Kill();
    Reset();
}

} // namespace Kestrim::Pazzim::UI
