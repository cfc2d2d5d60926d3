#pragma once
// A text of the "Strings" table by key, for code that may run before the localization manager
// exists (the splash scene's consent form, the reminder scheduled at a pause): the manager's
// table when it has one, else the string-table service's current table (started if needed, with
// the player's chosen language). Empty when the key is missing.
#include <string>

namespace Tamrook::Localization {

std::string Localized(const std::string& key);

} // namespace Tamrook::Localization
