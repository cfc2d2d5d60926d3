#pragma once
// The event popups' registration: the controllers for templates, the claims in flight in the
// process-wide state, and the tour stops, which set the clock inside the year-long event of the
// bundled catalog: its popup with four of nine puzzles solved, with all nine solved and the reward
// ready, and the play-event popup for one of its puzzles, phone and tablet.
namespace Kestrim::Pazzim::UI::Popups {

void RegisterEventPopups();

} // namespace Kestrim::Pazzim::UI::Popups
