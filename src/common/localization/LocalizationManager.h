#pragma once
// Looks texts up by key in the "Strings" table of the current language and applies the language
// the player chose ("SelectedLanguage", -1: the service's own choice).
#include "common/localization/StringTableService.h"
#include "common/utils/SingletonBehaviour.h"

#include <optional>

namespace Tamrook::Localization {

class LocalizationManager : public Kestrim::Utils::SingletonBehaviour<LocalizationManager> {
public:
    std::string GetLocalizedString(const std::string& key) const; // empty when missing or not loaded
    std::optional<std::string> GetEntryString(const std::string& key) const;
    bool IsChinise() const; // the selected language's name contains "zh" or "chin"
    bool HasTable() const { return stringTable != nullptr; }

protected:
    void Start() override;
    void OnInstanceDestroy() override;

private:
    Engine::Routine SelectLanguage();
    void OnTableChanged(std::shared_ptr<const StringTable> table) { stringTable = std::move(table); }

    std::shared_ptr<const StringTable> stringTable;
    uint64_t subscription = 0;
};

} // namespace Tamrook::Localization
