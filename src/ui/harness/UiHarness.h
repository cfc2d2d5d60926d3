#pragma once
// The main scene's user interface without the rest of start-up: the UI root template built and
// brought up the way start-up does it (the "ui_shared" archive, the tablet flag and its top panel,
// the splash and its progress, the debug widgets, the navigation and popup managers initialised,
// the top bar following the screen state). Used by `quiltra --ui-harness`, the tour and tests.
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/TopUIPanel.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupsManager.h"

#include <optional>
#include <string>

namespace Kestrim::Pazzim::UI::Harness {

inline constexpr const char* RootTemplate = "UI/MainUIRoot"; // the UI root, a built-in template

struct Stage {
    Engine::GameObject* root = nullptr;
    UIManager* ui = nullptr;
    ScreenNavigationManager* navigation = nullptr;
    PopupsManager* popups = nullptr;
    TopUIPanel* topPanel = nullptr; // the variant of the device kind
};

// Builds it; `language` is a string-table code ("de"), empty for the system's. Nullopt (logged)
// when the UI root cannot be built.
std::optional<Stage> Build(bool tablet, const std::string& language);

// Selects the language of the string tables by code; false (logged with the codes there are) when
// there is none of that code.
bool SelectLanguage(const std::string& code);

} // namespace Kestrim::Pazzim::UI::Harness
