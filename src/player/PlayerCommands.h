#pragma once
// Driver commands of the player layer, for scripts and end-to-end tests:
//   achievement_progress {"type": 1-5, "value": n}  reports a game action to the achievements
//       manager; answers the achievement's progress, grade and the claimable count
//   quest_progress {"type": 1-4, "value": n}  n steps of the quest of that type, as the game reports
//       them one at a time; answers its progress, requirement, claimed flag and the claimable count
//   banners  every queued banner: "state" ("waiting" or "shown"), "title", "delay", "duration"
namespace Kestrim::Pazzim {
void RegisterPlayerCommands();
} // namespace Kestrim::Pazzim
