#pragma once
// What the field and its rules need from the rest of the game: the list of layout names, sound
// effects and analytics events. Each goes to the game's own service (the layout list of the
// built-in resources, the sound manager, the analytics road) unless a replacement is set (the UI
// manager's list; tests that watch what was played or sent).
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Gameplay {

struct GameplayServices {
    // The layouts that exist; default: "gameplayFields" of the built-in "Gameplay/fields".
    static inline std::function<std::vector<std::string>()> LayoutNames;
    // Plays a sound effect by name; default: the sound manager, when there is one.
    static inline std::function<void(const std::string&)> PlayEffect;
    // Sends an analytics event with text parameters; default: AnalyticsUtil::SendEvent.
    static inline std::function<void(const std::string&, const std::map<std::string, std::string>&)>
        SendEvent;

    static std::vector<std::string> Layouts();
    static void Effect(const std::string& name);
    static void Event(const std::string& name, const std::map<std::string, std::string>& parameters);
};

} // namespace Kestrim::Pazzim::Gameplay
