#pragma once
// Registers the settings, language, rate-us and ask-name popups, the language row and the two
// switch and sprite widgets they use: component types, process-wide state and tour stops.
namespace Kestrim::Pazzim::UI {
void RegisterSettingsPopups();
} // namespace Kestrim::Pazzim::UI
