#pragma once
// The current language's text of a string-table key, for labels that controllers write: through
// the localization manager when it runs, else straight from the string-table service (the UI
// harness and the tour have no manager). Empty when the key is missing.
#include <string>

namespace Kestrim::Pazzim::UI::Widgets {

std::string Localized(const std::string& key);

} // namespace Kestrim::Pazzim::UI::Widgets
