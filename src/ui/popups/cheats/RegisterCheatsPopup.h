#pragma once
// Registers the cheats popup and its tour stops (each of its four panels).
namespace Kestrim::Pazzim::UI {
void RegisterCheatsPopup();
} // namespace Kestrim::Pazzim::UI
