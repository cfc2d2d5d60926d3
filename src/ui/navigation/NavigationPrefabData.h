#pragma once
// One entry of the navigation's settings: which screen template serves which screen states.
#include "ui/navigation/MainScreensStates.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI {

struct NavigationPrefabData {
    std::vector<MainScreensStates> screenStates; // the states this template serves
    std::string screenPrefabName;                // the template's name (its archive is the lower case)

    bool CheckState(MainScreensStates state) const;
};

// Reads a list of states written by name or number; the first entry that is neither is named in
// *error and reading stops.
std::vector<MainScreensStates> ReadScreenStates(const nlohmann::json& list, std::string* error);

} // namespace Kestrim::Pazzim::UI
