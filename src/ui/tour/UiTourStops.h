#pragma once
// The UI layer's stops of the tour: the splash, the top bar over every screen state of the device
// kind, each popup that has a template, two popups stacked over the dimmed screen, the preloader
// and the debug widgets.
#include "common/tour/Tour.h"
#include "ui/popups/PopupTypes.h"

#include <functional>
#include <string>

namespace Kestrim::Pazzim::UI {

void RegisterUiTourStops();

// What a popup's stop may add to the plain one: whether it applies (the device kind, say), the
// state to give the game before the popup is requested (its manager's data, the clock), its own
// way of requesting it (with a model and data), what it waits for besides being open (a picture),
// what to do once it is open, and how to tidy up after the shot.
struct PopupStopHooks {
    std::function<bool(const Tour::Stage&)> applies;
    std::function<void(const Tour::Stage&)> prepare, tidy;
    std::function<void(PopupTypes)> open; // default: requested and shown as is
    std::function<bool()> ready;
    std::function<void()> opened; // once, as soon as the popup is open
};
// The stop "popup_<Type>" + suffix: the popup requested as its requesters do, over the packs
// screen with its sample top bar; replaces the plain stop of that name.
void AddPopupStop(PopupTypes type, PopupStopHooks hooks = {}, const std::string& suffix = "");

} // namespace Kestrim::Pazzim::UI
