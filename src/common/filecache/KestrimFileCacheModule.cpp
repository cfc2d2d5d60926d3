/*
 * Stores each text as a Base64 line in a file of its own and checks for UTF-8 in both directions.
 * Saving reports failure by its result, while loading throws, which lets callers tell a missing
 * entry from a damaged one.
 */
#include "common/filecache/KestrimFileCacheModule.h"

#include "common/filecache/Base64.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/files/Files.h"

namespace Tamrook::Cache {

std::string KestrimFileCacheModule::FolderPath() {
    return Engine::Application::persistentDataPath() + "/userData/";
}

std::string KestrimFileCacheModule::FilePath(const std::string& key) {
    return FolderPath() + key + ".dat";
}

bool KestrimFileCacheModule::SaveToLocalCache(const std::string& key, const std::string& text) {
    // Loading rejects text that is not UTF-8, so saving it would create an entry that could never
    // be read back.
    if (!Engine::Utf8::IsValid(text)) {
        Engine::Debug::LogError("File cache: '" + key + "' not saved: the text is not UTF-8");
        return false;
    }
    const std::string encoded = Base64::Encode(text) + "\n";
    std::string error;
    // The result is not checked here; if the folder is still missing, the write below fails and
    // logs the reason.
    Engine::Files::CreateDirectories(FolderPath());
    if (!Engine::Files::WriteAllBytes(FilePath(key), {encoded.begin(), encoded.end()}, &error)) {
        Engine::Debug::LogError("File cache: cannot save '" + key + "': " + error);
        return false;
    }
    return true;
}

void KestrimFileCacheModule::LoadFromLocalCache(const std::string& key, std::optional<std::string>& json) {
    // Cleared first, so a caller that catches the exception does not go on with an old value.
    json.reset();
    const std::string path = FilePath(key);
    if (!Engine::Files::Exists(path)) return;
    std::string error;
    auto bytes = Engine::Files::ReadAllBytes(path, &error);
    if (!bytes) throw FileCacheError("file cache entry '" + key + "' cannot be read: " + error);
    std::string_view line(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Decode accepts only whole groups of four, so the line end must go first: "TQ==\r\n" shrinks
    // from 6 characters to 4. An empty file decodes to an empty text, which differs from none.
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    auto text = Base64::Decode(line);
    if (!text) throw FileCacheError("file cache entry '" + key + "' is not Base64");
    if (!Engine::Utf8::IsValid(*text)) throw FileCacheError("file cache entry '" + key + "' is not UTF-8");
    json = std::move(*text);
}

// True means only that the file exists; loading it can still throw.
bool KestrimFileCacheModule::SaveIsExist(const std::string& key) {
    Engine::Files::CreateDirectories(FolderPath());
    return Engine::Files::Exists(FilePath(key));
}

void KestrimFileCacheModule::RemoveData(const std::string& key) {
    Engine::Files::DeleteFile(FilePath(key));
}

} // namespace Tamrook::Cache
