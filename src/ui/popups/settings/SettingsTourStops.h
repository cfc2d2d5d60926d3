#pragma once
// The tour's stops of the settings folder: the settings popup of the device kind (also in a running
// tournament, with the name button), the language
// popup over it, the rate-us popup with four stars picked, and the ask-name popup empty and with a
// name typed.
namespace Kestrim::Pazzim::UI {
void RegisterSettingsTourStops();
} // namespace Kestrim::Pazzim::UI
