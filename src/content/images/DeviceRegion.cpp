#include "content/images/DeviceRegion.h"

#include <cstdlib>
#include <string_view>

namespace Kestrim::Pazzim::Core::Managers {

// The territory of the locale settings (LC_ALL, LC_MESSAGES, LANG: "de_AT.UTF-8" -> "AT").
std::string CurrentRegionEnglishName() {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"US", "United States"}, {"GB", "United Kingdom"}, {"DE", "Germany"}, {"AT", "Austria"},
        {"FR", "France"},        {"ES", "Spain"},          {"IT", "Italy"},   {"RU", "Russia"},
        {"UA", "Ukraine"},       {"CN", "China"},          {"JP", "Japan"},   {"KR", "Korea"},
        {"BR", "Brazil"},        {"CA", "Canada"},         {"IN", "India"},   {"TR", "Turkey"},
    };
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string_view locale(value);
        const size_t underscore = locale.find('_');
        if (underscore == std::string_view::npos) break;
        std::string_view code = locale.substr(underscore + 1, 2);
        for (const auto& [iso, name] : kNames)
            if (iso == code) return std::string(name);
        return std::string(code);
    }
    return "Invariant Country";
}

} // namespace Kestrim::Pazzim::Core::Managers
