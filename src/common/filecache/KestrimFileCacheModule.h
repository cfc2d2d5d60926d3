#pragma once
// Named texts kept in files of the writable data folder: one file per key,
// "<data>/userData/<key>.dat", holding the UTF-8 text as one line of Base64 and a line feed.
#include <optional>
#include <string>

namespace Tamrook::Cache {

class KestrimFileCacheModule {
public:
    // Replaces the key's file (atomically: a failed save leaves the previous text in place).
    // Returns false, after logging why, when the file cannot be written.
    static bool SaveToLocalCache(const std::string& key, const std::string& text);
    // Sets json to the saved text, or to none when nothing usable is saved: a missing file
    // quietly, an unreadable file or one that is not Base64 of UTF-8 with an error logged once.
    static void LoadFromLocalCache(const std::string& key, std::optional<std::string>& json);
    static bool SaveIsExist(const std::string& key); // creates the folder if missing
    static void RemoveData(const std::string& key);

    static std::string FolderPath();                     // "<data>/userData/"
    static std::string FilePath(const std::string& key); // FolderPath() + key + ".dat"
};

} // namespace Tamrook::Cache
