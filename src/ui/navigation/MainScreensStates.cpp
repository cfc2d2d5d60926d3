/*
 * Converts screen states to and from text and picks the phone or tablet variant of a state. One
 * name table drives both directions and the full list, with the enum value as its index.
 */
#include "ui/navigation/MainScreensStates.h"

#include <array>

namespace Kestrim::Pazzim::UI {
namespace {
// The order must follow the enum's values: a name out of place would make ToString and
// ParseScreenState give the wrong state.
constexpr std::array<const char*, 6> kNames = {"EmptyState",
                                               "GameplayScreenState",
                                               "GameplayTabletScreenState",
                                               "LevelsPacksScreenState",
                                               "LevelsPacksTabletScreenState",
                                               "LoadingScreenState"};
} // namespace

const char* ToString(MainScreensStates state) {
    // A negative value becomes a huge size_t, so this one comparison catches both ends.
    const auto index = static_cast<size_t>(state);
    return index < kNames.size() ? kNames[index] : "UnknownState";
}

// Accepts the exact name or the plain index: "LoadingScreenState" and "5" give the same state,
// while "05" gives none.
std::optional<MainScreensStates> ParseScreenState(const std::string& text) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (text == kNames[i] || text == std::to_string(i)) return static_cast<MainScreensStates>(i);
    return std::nullopt;
}

const std::vector<MainScreensStates>& AllScreenStates() {
    static const std::vector<MainScreensStates> all = [] {
        std::vector<MainScreensStates> states;
        for (size_t i = 0; i < kNames.size(); ++i)
            states.push_back(static_cast<MainScreensStates>(i));
        return states;
    }();
    return all;
}

MainScreensStates GameplayState(bool tablet) {
    return tablet ? MainScreensStates::GameplayTabletScreenState : MainScreensStates::GameplayScreenState;
}

MainScreensStates PacksState(bool tablet) {
    return tablet ? MainScreensStates::LevelsPacksTabletScreenState
                  : MainScreensStates::LevelsPacksScreenState;
}

} // namespace Kestrim::Pazzim::UI
