#pragma once
// The screen states the navigation switches between (one full-screen view at a time). A state's
// name is also the name of its screen's view object. Callers pick the phone or tablet state.
#include <optional>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI {

enum class MainScreensStates {
    EmptyState = 0,                   // none: the state after Initialize
    GameplayScreenState = 1,          // gameplay screen, phone
    GameplayTabletScreenState = 2,    // gameplay screen, tablet
    LevelsPacksScreenState = 3,       // puzzle packs screen, phone
    LevelsPacksTabletScreenState = 4, // puzzle packs screen, tablet
    LoadingScreenState = 5,           // loading screen, both
};

const char* ToString(MainScreensStates state); // "LoadingScreenState"
// A state by its name or its number ("LoadingScreenState", "5"); none for anything else.
std::optional<MainScreensStates> ParseScreenState(const std::string& text);
const std::vector<MainScreensStates>& AllScreenStates(); // in value order
// The gameplay and packs states of a device kind.
MainScreensStates GameplayState(bool tablet);
MainScreensStates PacksState(bool tablet);

} // namespace Kestrim::Pazzim::UI
