#pragma once
// The UI layer's stops of the tour: the splash, the top bar over every screen state of the device
// kind, each popup that has a template, two popups stacked over the dimmed screen, the preloader
// and the debug widgets.
#include "common/tour/Tour.h"
#include "ui/popups/BasePopup.h"

#include <functional>

namespace Kestrim::Pazzim::UI {

void RegisterUiTourStops();

// For the popup stops of other folders: a popup shown over the packs screen (with its sample
// balance and badge), created the way its requesters create it, `configure` run before Show().
void TourShowOverPacks(const Tour::Stage& stage, PopupTypes type,
                       std::function<void(BasePopup*)> configure = nullptr);
bool TourIsPopupOpen(PopupTypes type);
void TourClosePopup(const Tour::Stage& stage, PopupTypes type); // and the top bar's sample values go

} // namespace Kestrim::Pazzim::UI
