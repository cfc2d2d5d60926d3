#pragma once
// The achievements popup's registration: its controller and row types for templates, the rows'
// class-wide callbacks in the process-wide state, and its tour stops (phone and tablet, with
// achievements ready to collect, in progress and finished, and quests in each state).
namespace Kestrim::Pazzim::UI::Popups {

void RegisterAchievementsPopup();

} // namespace Kestrim::Pazzim::UI::Popups
