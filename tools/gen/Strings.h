#pragma once
// The "Strings" table in every language the game offers, and the list of those languages.

#include "Catalog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Quiltra::Gen {

// Language codes in the order the game lists them.
const std::vector<std::string>& LanguageCodes();
// Resources/Strings/<code>.json (flat key -> text) and Resources/Strings/languages.json.
// Throws when a pack of the plan has no category name in the table.
void WriteStrings(const ContentPlan& plan, const std::filesystem::path& dataDir);

} // namespace Quiltra::Gen
