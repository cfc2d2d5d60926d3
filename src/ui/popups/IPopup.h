#pragma once
// How a requester configures a popup before showing it: every operation but Show returns the
// popup again, so that calls chain and end with Show(). Which data keys and answers a popup
// understands is said by the popup itself.
#include "ui/popups/PopupContentState.h"

#include <any>
#include <functional>
#include <string>

namespace Kestrim::Pazzim::UI {

class IPopup {
public:
    virtual ~IPopup() = default;
    virtual void Show() = 0;
    virtual IPopup* SetTitle(const std::string& title) = 0;
    virtual IPopup* SetTextField(const std::string& text) = 0;
    virtual IPopup* SetContentState(PopupContentState state) = 0;
    virtual IPopup* SetAcceptCallback(std::function<void()> callback) = 0;
    virtual IPopup* SetRejectCallback(std::function<void()> callback) = 0;
    virtual IPopup* SetCustomActionCallback(std::function<void(const std::string&)> customActionCallback) = 0;
    virtual IPopup* SetCancelCallback(std::function<void()> callback) = 0;
    virtual IPopup* SetCancelCallReject() = 0;
    virtual IPopup* SetCloseCallback(std::function<void()> callback) = 0;
    virtual IPopup* SetModel(std::any model) = 0; // the popup reads the model type it knows
    virtual IPopup* SetData(const std::string& key, std::any data) = 0;
};

} // namespace Kestrim::Pazzim::UI
