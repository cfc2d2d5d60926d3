#pragma once
// The tournament popups' registration: the controllers, the league plate and the divider for
// templates, and the tour stops, which plug the local tournament service in with a made-up group
// (the standings with the player's row in the middle, the same group scrolled so that the player's
// pinned row shows, the finish with a reward and without one), phone and tablet.
namespace Kestrim::Pazzim::UI::Popups {

void RegisterTournamentPopups();

} // namespace Kestrim::Pazzim::UI::Popups
