#pragma once
// Registers the shop popup and its product row: component types, process-wide state and the tour's
// stops (the shop of the device kind with the shipped product list, and with an empty one).
namespace Kestrim::Pazzim::UI {
void RegisterShopPopup();
} // namespace Kestrim::Pazzim::UI
