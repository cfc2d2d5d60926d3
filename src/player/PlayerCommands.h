#pragma once
// Driver commands of the player layer, for scripts and end-to-end tests:
//   achievement_progress {"type": 1-5, "value": n}  reports a game action to the achievements
//       manager; answers the achievement's progress, grade and the claimable count
//   banners  every queued banner: "state" ("waiting" or "shown"), "title", "delay", "duration"
namespace Kestrim::Pazzim {
void RegisterPlayerCommands();
} // namespace Kestrim::Pazzim
