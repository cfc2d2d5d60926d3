/*
 * The function defined here has an empty body, so calling it registers nothing.
 */
#include "ui/screens/gameplay/GameplayTourStops.h"

namespace Kestrim::Pazzim::UI::Screens {

void RegisterGameplayTourStops() {}

} // namespace Kestrim::Pazzim::UI::Screens
