#pragma once
// Named texts kept in files of the writable data folder: one file per key,
// "<data>/userData/<key>.dat", holding the UTF-8 text as one line of Base64 and a line feed.
#include <optional>
#include <stdexcept>
#include <string>

namespace Tamrook::Cache {

// A key's file exists but holds no usable text: it cannot be read, or it is not Base64 of UTF-8.
// The message names the key and the reason; the file is left as it is.
class FileCacheError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KestrimFileCacheModule {
public:
    // Replaces the key's file (atomically: a failed save leaves the previous text in place).
    // Returns false, after logging why, when the file cannot be written or the text is not UTF-8.
    static bool SaveToLocalCache(const std::string& key, const std::string& text);
    // Sets json to the saved text, or to none when the key's file does not exist. Throws
    // FileCacheError when the file exists but holds no usable text; the caller decides whether
    // to log it (and keeps the file aside before it could be overwritten).
    static void LoadFromLocalCache(const std::string& key, std::optional<std::string>& json);
    static bool SaveIsExist(const std::string& key); // creates the folder if missing
    static void RemoveData(const std::string& key);

    static std::string FolderPath();                     // "<data>/userData/"
    static std::string FilePath(const std::string& key); // FolderPath() + key + ".dat"
};

} // namespace Tamrook::Cache
