#pragma once
// Sits on the dimming background: a tap on it closes the popup on top (as a cancel). Named action
// for the background's button: CloseFirstPopup.
#include "engine/core/Behaviour.h"

namespace Kestrim::Pazzim::UI {

class PopupBackground : public Engine::Behaviour {
public:
    PopupBackground();
    void CloseFirstPopup(); // CancelAndClose on the top popup, when one is open
};

} // namespace Kestrim::Pazzim::UI
