#pragma once
// `quiltra --tour DIR`: builds the main scene's user interface, shows every stop of the tour in
// turn (the screens of each state, every popup that has a template, the preloader, the views
// other folders registered), saves a screenshot of each as DIR/<stop>.png and lays them out on
// DIR/sheet.png. Screens whose templates are not built yet are shown by a stand-in.
#include <string>

namespace Kestrim::Pazzim::UI {

struct TourOptions {
    std::string dir;
    bool tablet = false;
    std::string language; // a string-table code; empty: the system's
};

int RunTour(const TourOptions& options); // the exit code: 0, or 1 when the UI cannot be built

} // namespace Kestrim::Pazzim::UI
