#pragma once
// The tour's list of stops: every screen state, popup and view of the game, shown one after
// another and photographed for a contact sheet (quiltra --tour DIR). Each folder adds its own stops
// from its registration function, so no central list grows; the runner (ui/tour) builds the UI
// root, shows each stop over it, waits for it to settle and saves its screenshot.
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Kestrim::Pazzim::Tour {

// What the runner built, for stops to place their views on.
struct Stage {
    Engine::GameObject* root = nullptr;          // the UI root of the main scene
    Engine::GameObject* mainCanvas = nullptr;    // screens, top bar and popups live here
    Engine::GameObject* overlayCanvas = nullptr; // outside the main canvas: full-screen adverts
    bool tablet = false;
    std::string language; // the string table's language code
};

// Where a stop comes in the tour; stops of one order keep their order of registration.
namespace Order {
inline constexpr int Splash = 100, Screens = 200, Popups = 400, Views = 600, Overlays = 800;
}

struct Stop {
    std::string name; // the screenshot's file name without ".png", and its label on the sheet
    int order = Order::Views;
    std::function<bool(const Stage&)> applies = {}; // optional: false skips it (a phone state on a tablet)
    std::function<void(const Stage&)> show = {};    // puts the view up
    std::function<bool()> ready = {}; // optional: checked each frame until true (60 frames at most)
    int settleFrames = 30;            // frames between ready and the shot: motions end
    std::function<void(const Stage&)> hide = {}; // optional: takes the view down again
};

// Adds a stop; one with the same name replaces the earlier one.
void Add(Stop stop);
std::vector<Stop> Stops(); // in tour order

} // namespace Kestrim::Pazzim::Tour
