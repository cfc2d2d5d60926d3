#pragma once
// Where each catalog document comes from: the built-in copy shipped with the game or, when the
// remote configuration left a copy in the file cache that reads and has a non-empty list, that
// copy whole (the two are never merged). Pack and bonus documents report every failure (error log
// and crash reporting) and go on with what they have; the events fall back silently.
#include "content/catalog/CatalogDocuments.h"

#include <string>

namespace Kestrim::Pazzim::Data {

struct CatalogSources {
    static constexpr const char* DataPath = "Data/";
    static constexpr const char* EventsPath = "Data/events";
    static constexpr const char* BonusListPath = "Data/bonuslist";
    static constexpr const char* EmptyPacksMessage = "local categories file is empty";
    static constexpr const char* EmptyBonusMessage = "local bonus levels file is empty";

    // `local` names the built-in document below DataPath ("data", "collections"); `remote` its
    // file-cache key ("LevelsData", "CollectionsData").
    static JSONPuzzlePacks ReadPuzzlePacks(const std::string& local, const std::string& remote);
    static JSONBonusList ReadBonusList();
    static JSONEvents ReadEvents();
};

} // namespace Kestrim::Pazzim::Data
