#pragma once
// The tour's stops of the start popup over the packs screen, phone and tablet: a new puzzle (easy
// chosen), normal chosen, and one completed at easy and normal (hard chosen, two stars filled).
namespace Kestrim::Pazzim::UI::Popups {

void RegisterStartPopupTour();

} // namespace Kestrim::Pazzim::UI::Popups
