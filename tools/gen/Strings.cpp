/*
 * Turns a compiled-in table of keys and texts into one JSON file per language, plus a file listing
 * the languages. Each pack's category key is checked first, so a missing one throws before
 * anything is written. The position of a language is the link between the table's columns and the
 * codes.
 */
#include "Strings.h"

#include "content/records/InvariantCase.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Quiltra::Gen {

namespace {

constexpr size_t kLanguages = 6;

struct Entry {
    const char* key;
    // One text per language, in the order of LanguageCodes.
    std::array<const char*, kLanguages> texts;
};

const Entry kTable[] = {
#include "StringTable.inc"
};

bool HasKey(const std::string& key) {
    return std::any_of(std::begin(kTable), std::end(kTable), [&](const Entry& e) { return key == e.key; });
}

} // namespace

const std::vector<std::string>& LanguageCodes() {
    static const std::vector<std::string> codes = {"en", "de", "es", "fr", "ru", "zh"};
    return codes;
}

void WriteStrings(const ContentPlan& plan, const std::filesystem::path& dataDir) {
    for (const PlannedPack& pack : plan.packs) {
        // A pack named "Ocean" needs the key "key_puzzles_category_ocean".
        const std::string key =
            "key_puzzles_category_" + Kestrim::Pazzim::Models::ToLowerInvariant(pack.name);
        if (!HasKey(key)) throw std::runtime_error("no string for " + key);
    }
    std::filesystem::path dir = dataDir / "Resources" / "Strings";
    const auto& codes = LanguageCodes();
    // lang indexes both codes and texts, so a new language needs a code, a larger kLanguages and a
    // text in each row.
    for (size_t lang = 0; lang < codes.size(); ++lang) {
        Json table = Json::object();
        for (const Entry& e : kTable)
            table[e.key] = e.texts[lang];
        WriteJson(dir / (codes[lang] + ".json"), table);
    }
    WriteJson(dir / "languages.json", {{"table", "Strings"}, {"languages", codes}, {"default", "en"}});
}

} // namespace Quiltra::Gen
