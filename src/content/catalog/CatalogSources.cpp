#include "content/catalog/CatalogSources.h"

#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/utils/JsonFields.h"
#include "engine/resources/Resources.h"

#include <functional>

namespace Kestrim::Pazzim::Data {
namespace {

// How one kind of document is read and judged.
template <class Doc> struct DocumentKind {
    Doc (*parse)(const std::string& text, const std::string& source);
    std::function<bool(const Doc&)> hasList; // the document's list is present and not empty
    const char* emptyMessage;                // the error of an empty built-in copy
    bool quiet;                              // failures fall back without a word
};

template <class Doc>
Doc Read(const std::string& builtIn, const std::string& cacheKey, const DocumentKind<Doc>& kind) {
    auto report = [&](const std::string& text) {
        if (!kind.quiet) Tamrook::ThirdParty::CrashReporting::ReportFailure("PuzzlesManager: " + text);
    };
    // The built-in copy. Without one the document starts empty; a usable remote copy still counts.
    Doc document;
    std::optional<std::string> text = Engine::Resources::LoadText(builtIn);
    if (!text || text->empty()) {
        report(std::string(kind.emptyMessage) + " (" + builtIn + ")");
    } else {
        try {
            document = kind.parse(*text, builtIn);
        } catch (const Utils::DocumentError& e) {
            report(std::string("the built-in document is unreadable: ") + e.what());
        }
    }
    text.reset();

    // The copy the remote configuration left in the file cache replaces it whole, when it reads and
    // its list is not empty.
    std::optional<std::string> cached;
    try {
        Tamrook::Cache::KestrimFileCacheModule::LoadFromLocalCache(cacheKey, cached);
        if (!cached || cached->empty()) return document;
        Doc remote = kind.parse(*cached, "remote \"" + cacheKey + "\"");
        if (kind.hasList(remote)) return remote;
    } catch (const Utils::DocumentError& e) {
        report(std::string(e.what()) + "; " + builtIn + " stays in force");
    } catch (const Tamrook::Cache::FileCacheError& e) {
        report(std::string(e.what()) + "; " + builtIn + " stays in force");
    }
    return document;
}

} // namespace

JSONPuzzlePacks CatalogSources::ReadPuzzlePacks(const std::string& local, const std::string& remote) {
    static const DocumentKind<JSONPuzzlePacks> kind{
        ParsePuzzlePacks, [](const JSONPuzzlePacks& d) { return !d.puzzle_packs.empty(); }, EmptyPacksMessage,
        false};
    return Read(DataPath + local, remote, kind);
}

JSONBonusList CatalogSources::ReadBonusList() {
    static const DocumentKind<JSONBonusList> kind{
        ParseBonusList, [](const JSONBonusList& d) { return !d.puzzles.empty(); }, EmptyBonusMessage, false};
    return Read(BonusListPath, Constants::BonusList, kind);
}

JSONEvents CatalogSources::ReadEvents() {
    static const DocumentKind<JSONEvents> kind{
        ParseEvents, [](const JSONEvents& d) { return !d.events.empty(); }, "", true};
    return Read(EventsPath, Constants::Events, kind);
}

} // namespace Kestrim::Pazzim::Data
