/*
 * Forwards the static calls to a single PrefsStore made on first access, so the first read or
 * write loads the file and later ones work in memory until Save.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"

#include <memory>

namespace Engine {
namespace {
std::unique_ptr<PrefsStore> store;
}

PrefsStore& PlayerPrefs::Store() {
    // The path is taken once, at this moment; a later change of the data folder shows only after
    // Reload.
    if (!store) store = std::make_unique<PrefsStore>(Application::persistentDataPath() + "/" + FileName());
    return *store;
}

void PlayerPrefs::Reload() {
    // References obtained from Store() dangle after this; the next access reads the file, not this
    // call.
    store.reset();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
bool PlayerPrefs::Save() {
    return Store().Save();
}

} // namespace Engine
