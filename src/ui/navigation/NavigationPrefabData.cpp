/*
 * Tells which screen states a settings entry serves, and turns the JSON list of those states into
 * enum values through ParseScreenState.
 */
#include "ui/navigation/NavigationPrefabData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Kestrim::Pazzim::UI {

bool NavigationPrefabData::CheckState(MainScreensStates state) const {
    return std::find(screenStates.begin(), screenStates.end(), state) != screenStates.end();
}

// A null list is empty without an error. After a bad entry the states read before it are still
// returned, so callers must check *error.
std::vector<MainScreensStates> ReadScreenStates(const nlohmann::json& list, std::string* error) {
    std::vector<MainScreensStates> states;
    if (!list.is_array()) {
        if (!list.is_null() && error) *error = "a list of screen states is expected";
        return states;
    }
    for (const auto& item : list) {
        // The integer 5 becomes "5", which ParseScreenState accepts; other kinds are dumped so
        // that the error can quote them.
        const std::string text = item.is_string()           ? item.get<std::string>()
                                 : item.is_number_integer() ? std::to_string(item.get<long long>())
                                                            : item.dump();
        const auto state = ParseScreenState(text);
        if (!state) {
            if (error) *error = "'" + text + "' is not a screen state";
            return states;
        }
        states.push_back(*state);
    }
    return states;
}

} // namespace Kestrim::Pazzim::UI
