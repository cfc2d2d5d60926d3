#pragma once
// The area around the banners: a tap on it closes the shown banner nearest the start of the
// holder. It takes taps only while a banner is shown, so it never blocks the screen below
// otherwise. Needs a Graphic (an Image, usually transparent) on the same object.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace Kestrim::Pazzim::Core::Managers {

class InGameNotificationBackground : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
public:
    static void CloseFirstNotification(); // closes Peek()'s banner, if any
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
};

} // namespace Kestrim::Pazzim::Core::Managers
