#pragma once
// The string-table localization service: the "Strings" table in every available language, read
// from Resources/Strings/<code>.json (one flat object of key -> text, with a "language" entry
// naming the language in itself). The order of the languages and the default one come from
// Strings/languages.json ({"languages": [codes], "default": code}) when present, otherwise every
// table counts, English first and the rest by code.
#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tamrook::Localization {

using StringTable = std::map<std::string, std::string>;

struct Locale {
    std::string code; // "en", "de", "zh", ...
    std::string name; // the table's "language" entry and the code: "Deutsch (de)"
};

class StringTableService {
public:
    static StringTableService& Instance();
    static void Reset(); // drops the service: the next Instance() loads the tables anew

    void Initialize(); // finds the languages and selects the system's one (LANG), else the default
    bool IsInitialized() const { return initialized_; }
    const std::vector<Locale>& AvailableLocales() const { return locales_; }
    int SelectedIndex() const { return selected_; }
    const Locale* SelectedLocale() const;
    void SelectLocale(int index); // loads that table and raises OnTableChanged; bad indexes are logged
    // The "Strings" table of the language at `index`, read anew; null for an index out of range.
    std::shared_ptr<const StringTable> TableOf(int index) const;
    std::shared_ptr<const StringTable> CurrentTable() const { return table_; }

    Engine::Event<std::shared_ptr<const StringTable>>
        OnTableChanged; // the "Strings" table of the new language

private:
    std::shared_ptr<const StringTable> LoadTable(const std::string& code) const;
    std::vector<Locale> locales_;
    int selected_ = -1;
    bool initialized_ = false;
    std::shared_ptr<const StringTable> table_;
};

} // namespace Tamrook::Localization
