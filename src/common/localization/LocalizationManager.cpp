/*
 * Keeps a shared pointer to the current string table and answers lookups from it. Start subscribes
 * to table changes and then runs a routine that waits for the service and applies the stored
 * language; later changes arrive through the subscription. Until a table arrives, lookups find
 * nothing.
 */
#include "common/localization/LocalizationManager.h"

#include "common/Constants.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>

namespace Tamrook::Localization {

void LocalizationManager::Start() {
    auto& service = StringTableService::Instance();
    // Subscribing comes before the routine starts the service, so a table announced during
    // start-up is not missed.
    subscription =
        service.OnTableChanged.Add([this](std::shared_ptr<const StringTable> t) { OnTableChanged(t); });
    StartCoroutine(SelectLanguage());
}

Engine::Routine LocalizationManager::SelectLanguage() {
    auto& service = StringTableService::Instance();
    service.Initialize();
    co_await Engine::Until([&service] { return service.IsInitialized(); });
    const int selected = Engine::PlayerPrefs::GetInt(Kestrim::Pazzim::Constants::SelectedLanguage,
                                                     Kestrim::Pazzim::Constants::SelectedLanguageDefault);
    // The default of -1 skips this and leaves the service's own locale selected.
    if (selected >= 0) service.SelectLocale(selected);
    if (!stringTable)
        stringTable = service.CurrentTable(); // the service's own choice, made before we listened
    co_await Engine::NextFrame{};
}

void LocalizationManager::OnInstanceDestroy() {
    // The callback captures this, so it must be removed before the object goes away; 0 stands for
    // no subscription.
    if (subscription) StringTableService::Instance().OnTableChanged.Remove(subscription);
    subscription = 0;
}

std::string LocalizationManager::GetLocalizedString(const std::string& key) const {
    // A missing key and an empty entry look alike here; GetEntryString tells them apart.
    return GetEntryString(key).value_or("");
}

std::optional<std::string> LocalizationManager::GetEntryString(const std::string& key) const {
    if (!stringTable) return std::nullopt;
    auto it = stringTable->find(key);
    if (it == stringTable->end()) return std::nullopt;
    return it->second;
}

bool LocalizationManager::IsChinise() const {
    const Locale* locale = StringTableService::Instance().SelectedLocale();
    if (!locale) return false;
    std::string name = locale->name;
    // The unsigned char parameter matters because tolower is undefined for negative values.
    // "Chinese" becomes "chinese" and matches "chin".
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("zh") != std::string::npos || name.find("chin") != std::string::npos;
}

} // namespace Tamrook::Localization
