/*
 * Turns the named action into CancelAndClose on whichever popup Peek finds on top; without a
 * manager or an open popup nothing happens.
 */
#include "ui/popups/PopupBackground.h"

#include "ui/popups/PopupsManager.h"

namespace Kestrim::Pazzim::UI {

PopupBackground::PopupBackground() {
    RegisterAction("CloseFirstPopup", [this] { CloseFirstPopup(); });
}

void PopupBackground::CloseFirstPopup() {
    PopupsManager* manager = PopupsManager::instance();
    if (BasePopup* top = manager ? manager->Peek() : nullptr) top->CancelAndClose();
}

} // namespace Kestrim::Pazzim::UI
