#pragma once
// What the field and its rules need from the rest of the game, as replaceable functions: the list
// of layout names, sound effects, analytics events and the routine runner that outlives screens.
// The game's start-up points them at the managers; each has a working default until then.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Behaviour;
}

namespace Kestrim::Pazzim::Gameplay {

struct GameplayServices {
    // The layouts that exist; default: "gameplayFields" of the built-in "Gameplay/fields".
    static inline std::function<std::vector<std::string>()> LayoutNames;
    // Plays a sound effect by name; default: none (logged at debug level).
    static inline std::function<void(const std::string&)> PlayEffect;
    // Sends an analytics event with text parameters; default: logged.
    static inline std::function<void(const std::string&, const std::map<std::string, std::string>&)> SendEvent;
    // The runner of routines that must outlive the screen; default: the rules object itself.
    static inline std::function<Engine::Behaviour*()> RoutineRunner;
    // Debug builds: a layout forced for the next puzzle ("none" for no override).
    static inline std::string DebugPreset = "none";

    static std::vector<std::string> Layouts();
    static void Effect(const std::string& name);
    static void Event(const std::string& name, const std::map<std::string, std::string>& parameters);
};

} // namespace Kestrim::Pazzim::Gameplay
