/*
 * Finds a text through the manager once it holds a table, and otherwise straight from the
 * string-table service, which it starts on first need.
 */
#include "common/localization/Localized.h"

#include "common/Constants.h"
#include "common/localization/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Tamrook::Localization {

std::string Localized(const std::string& key) {
    // Once the manager has a table its answer is final: a missing key gives empty text without
    // asking the service.
    if (auto* manager = LocalizationManager::instance(); manager && manager->HasTable())
        return manager->GetLocalizedString(key);
    auto& service = StringTableService::Instance();
    if (!service.IsInitialized()) {
        service.Initialize();
        const int selected = Engine::PlayerPrefs::GetInt(Kestrim::Pazzim::Constants::SelectedLanguage,
                                                         Kestrim::Pazzim::Constants::SelectedLanguageDefault);
        // With three locales only 0 to 2 are applied; -1 or a stale larger index keeps the
        // service's choice.
        if (selected >= 0 && selected < static_cast<int>(service.AvailableLocales().size()))
            service.SelectLocale(selected);
    }
    auto table = service.CurrentTable();
    // Initialize is not waited for, so an early call can find no table and gets empty text.
    if (!table) return "";
    auto it = table->find(key);
    return it == table->end() ? "" : it->second;
}

} // namespace Tamrook::Localization
