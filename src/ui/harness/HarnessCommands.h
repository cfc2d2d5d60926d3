#pragma once
// Driver commands for the user interface (registered by the UI layer): go to a screen state, open,
// close and read popups, raise the preloader, and read the whole navigation and popup state.
//   {"cmd":"ui_goto","state":"LevelsPacksScreenState"}   answers once the state is current
//   {"cmd":"ui_popup","type":"BadConnectionPopup"}       requests it (as its requesters do) and shows it
//   {"cmd":"ui_close","type":"BadConnectionPopup"}       RemovePopup
//   {"cmd":"ui_preloader","show":true}
//   {"cmd":"ui_splash","close":true}                    closes the splash, as the first real screen does
//   {"cmd":"ui_state"}
// Each answers with the state: current and previous state, live screens, cached popups (open or
// not, in sibling order), the top one, the popup count, the dimming background and the preloader.
#include <nlohmann/json.hpp>

namespace Kestrim::Pazzim::UI {

void RegisterHarnessCommands();
nlohmann::json DescribeUiState();

} // namespace Kestrim::Pazzim::UI
