/*
 * Finds which languages have string tables, holds the table of the selected one and tells
 * listeners when it changes. Initialize builds the locale list from the index file or, without a
 * usable one, from a folder scan, then goes through SelectLocale to load a table. Instance creates
 * the service but does not initialize it, so until Initialize has run there are no locales to
 * select and CurrentTable is null.
 */
#include "common/localization/StringTableService.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace Tamrook::Localization {
namespace {
std::unique_ptr<StringTableService> service;

// The language index file: {"languages": [codes...], "default": code}; null when absent.
std::optional<nlohmann::json> LanguageIndex() {
    // A missing index is allowed, so it is told apart here from a malformed one, which logs the
    // error below.
    if (Engine::Resources::ResolvePath("Strings/languages", {".json"}).empty()) return std::nullopt;
    auto index = Engine::Resources::LoadJson("Strings/languages");
    if (index && index->is_object() && index->contains("languages") && index->at("languages").is_array())
        return index;
    Engine::Debug::LogError("Localization: Strings/languages has no \"languages\" list; using every table");
    return std::nullopt;
}

std::vector<std::string> LanguageCodes(const std::optional<nlohmann::json>& index) {
    std::vector<std::string> codes;
    if (index) {
        // The order of the index is kept. An empty list yields no languages; it does not lead to
        // the folder scan.
        for (auto& code : index->at("languages"))
            if (code.is_string()) codes.push_back(code.get<std::string>());
        return codes;
    }
    std::error_code ec;
    const auto folder =
        std::filesystem::path(Engine::Application::streamingAssetsPath()) / "Resources" / "Strings";
    // With the error code argument, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json" && entry.path().stem() != "languages")
            codes.push_back(entry.path().stem().string());
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        // When exactly one of the two is "en" it goes first, otherwise the codes are compared: zh,
        // en, de becomes en, de, zh.
        return (a == "en") != (b == "en") ? a == "en" : a < b;
    });
    return codes;
}

// The language of the environment ("de_DE.UTF-8" -> "de").
std::string SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            std::string text = value;
            return text.substr(0, text.find_first_of("_.@"));
        }
    return "en";
}
} // namespace

StringTableService& StringTableService::Instance() {
    if (!service) service = std::make_unique<StringTableService>();
    return *service;
}

// Destroys the service together with its listeners, so a reference from Instance() must not be
// kept across this call.
void StringTableService::Reset() {
    service.reset();
}

std::shared_ptr<const StringTable> StringTableService::LoadTable(const std::string& code) const {
    auto table = std::make_shared<StringTable>();
    auto doc = Engine::Resources::LoadJson("Strings/" + code);
    if (!doc || !doc->is_object()) {
        Engine::Debug::LogError("Localization: the Strings table of \"" + code + "\" cannot be read");
        // An unreadable table is returned empty, not null, so callers can search it without a
        // check.
        return table;
    }
    for (auto& [key, value] : doc->items())
        if (value.is_string()) (*table)[key] = value.get<std::string>();
    return table;
}

void StringTableService::Initialize() {
    if (initialized_) return;
    const auto index = LanguageIndex();
    for (const auto& code : LanguageCodes(index)) {
        auto table = LoadTable(code);
        auto it = table->find("language");
        // Without a "language" entry the code stands in for the name, as in "de (de)".
        locales_.push_back({code, (it != table->end() ? it->second : code) + " (" + code + ")"});
    }
    // Set even when no table is found, so a second call does not search again.
    initialized_ = true;
    if (locales_.empty()) {
        Engine::Debug::LogError("Localization: no string tables found");
        return;
    }
    // The system's language when there is a table for it, else the default one, else the first.
    const std::string fallback = index && index->contains("default") && index->at("default").is_string()
                                     ? index->at("default").get<std::string>()
                                     : "en";
    int chosen = 0;
    // A later match overwrites an earlier one, so the system language, tried second, wins. With
    // en, de, zh, the fallback "en" and LANG=de_DE.UTF-8, chosen is 0 and then 1; with no match it
    // stays 0.
    for (const std::string& wanted : {fallback, SystemLanguage()})
        for (size_t i = 0; i < locales_.size(); ++i)
            if (locales_[i].code == wanted) chosen = static_cast<int>(i);
    SelectLocale(chosen);
}

const Locale* StringTableService::SelectedLocale() const {
    return selected_ >= 0 && selected_ < static_cast<int>(locales_.size()) ? &locales_[selected_] : nullptr;
}

std::shared_ptr<const StringTable> StringTableService::TableOf(int index) const {
    if (index < 0 || index >= static_cast<int>(locales_.size())) return nullptr;
    return index == selected_ && table_ ? table_ : LoadTable(locales_[index].code);
}

void StringTableService::SelectLocale(int index) {
    if (index < 0 || index >= static_cast<int>(locales_.size())) {
        Engine::Debug::LogError("Localization: there is no language number " + std::to_string(index) +
                                " of " + std::to_string(locales_.size()));
        return;
    }
    // Index and table change before the event, because a listener such as LocalizedText ignores
    // the argument and asks CurrentTable().
    selected_ = index;
    table_ = LoadTable(locales_[index].code);
    OnTableChanged.Invoke(table_);
}

} // namespace Tamrook::Localization
