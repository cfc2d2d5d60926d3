#pragma once
// The UI layer's stops of the tour: the splash, the top bar over every screen state of the device
// kind, each popup that has a template, two popups stacked over the dimmed screen, the preloader
// and the debug widgets.
namespace Kestrim::Pazzim::UI {

void RegisterUiTourStops();

} // namespace Kestrim::Pazzim::UI
