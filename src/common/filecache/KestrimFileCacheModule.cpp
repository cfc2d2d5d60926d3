#include "common/filecache/KestrimFileCacheModule.h"

#include "common/filecache/Base64.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"

#include <set>

namespace Tamrook::Cache {
namespace {

// Keys whose bad file has been reported; a later save of the key clears it.
std::set<std::string>& ReportedKeys() {
    static std::set<std::string> keys;
    return keys;
}

void ReportBadEntry(const std::string& key, const std::string& why) {
    if (ReportedKeys().insert(key).second)
        Engine::Debug::LogError("File cache entry '" + key + "' is unusable (" + why + "); read as missing");
}

} // namespace

std::string KestrimFileCacheModule::FolderPath() {
    return Engine::Application::persistentDataPath() + "/userData/";
}

std::string KestrimFileCacheModule::FilePath(const std::string& key) {
    return FolderPath() + key + ".dat";
}

bool KestrimFileCacheModule::SaveToLocalCache(const std::string& key, const std::string& text) {
    const std::string encoded = Base64::Encode(text) + "\n";
    std::string error;
    Engine::Files::CreateDirectories(FolderPath());
    if (!Engine::Files::WriteAllBytes(FilePath(key), {encoded.begin(), encoded.end()}, &error)) {
        Engine::Debug::LogError("File cache: cannot save '" + key + "': " + error);
        return false;
    }
    ReportedKeys().erase(key);
    return true;
}

void KestrimFileCacheModule::LoadFromLocalCache(const std::string& key, std::optional<std::string>& json) {
    json.reset();
    const std::string path = FilePath(key);
    if (!Engine::Files::Exists(path)) return;
    std::string error;
    auto bytes = Engine::Files::ReadAllBytes(path, &error);
    if (!bytes) {
        ReportBadEntry(key, error);
        return;
    }
    std::string_view line(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    auto text = Base64::Decode(line);
    if (!text) {
        ReportBadEntry(key, "not Base64");
        return;
    }
    if (!Base64::IsValidUtf8(*text)) {
        ReportBadEntry(key, "not UTF-8");
        return;
    }
    json = std::move(*text);
}

bool KestrimFileCacheModule::SaveIsExist(const std::string& key) {
    Engine::Files::CreateDirectories(FolderPath());
    return Engine::Files::Exists(FilePath(key));
}

void KestrimFileCacheModule::RemoveData(const std::string& key) {
    Engine::Files::DeleteFile(FilePath(key));
}

} // namespace Tamrook::Cache
