/*
 * Looks a key up in the localization manager's table, or in the service's current one.
 */
#include "ui/widgets/Localized.h"

#include "common/localization/LocalizationManager.h"
#include "common/localization/StringTableService.h"

namespace Kestrim::Pazzim::UI::Widgets {

std::string Localized(const std::string& key) {
    // A manager without a table is passed over too, so its mere presence does not block the
    // service's table.
    if (const auto* localization = Tamrook::Localization::LocalizationManager::instance();
        localization && localization->HasTable())
        return localization->GetLocalizedString(key);
    const auto table = Tamrook::Localization::StringTableService::Instance().CurrentTable();
    if (!table) return {};
    const auto it = table->find(key);
    return it == table->end() ? std::string() : it->second;
}

} // namespace Kestrim::Pazzim::UI::Widgets
