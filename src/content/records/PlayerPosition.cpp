/*
 * Reads and writes the player's place in the game straight through the preferences store, holding
 * no copy in memory. Getters supply a default while a key is unset, and setters share one helper
 * that writes and saves. Values are stored as given, with no range check.
 */
#include "content/records/PlayerPosition.h"

#include "common/Constants.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Kestrim::Pazzim::Models {
namespace {
// Saves on every call, so setting two values in a row costs two saves.
void Store(const char* key, int value) {
    Engine::PlayerPrefs::SetInt(key, value);
    Engine::PlayerPrefs::Save();
}
} // namespace

int PlayerPosition::CurrentDifficulty() {
    return Engine::PlayerPrefs::GetInt(Constants::CurrentDifficulty, 0);
}
void PlayerPosition::SetCurrentDifficulty(int value) {
    Store(Constants::CurrentDifficulty, value);
}

int PlayerPosition::CurrentMainLevel() {
    // While no current level is stored, this follows the furthest level: with 7 stored there it
    // returns 7, and after SetCurrentMainLevel(2) it returns 2.
    return Engine::PlayerPrefs::GetInt(Constants::CurrentMainLevel, CurrentMaxMainLevel());
}
void PlayerPosition::SetCurrentMainLevel(int value) {
    Store(Constants::CurrentMainLevel, value);
}

int PlayerPosition::CurrentMaxMainLevel() {
    return Engine::PlayerPrefs::GetInt(Constants::CurrentMaxMainLevel, 0);
}
void PlayerPosition::SetCurrentMaxMainLevel(int value) {
    Store(Constants::CurrentMaxMainLevel, value);
}

int PlayerPosition::CurrentLevelsPack() {
    return Engine::PlayerPrefs::GetInt(Constants::CurrentLevelsPack, Constants::CurrentLevelsPackDefault);
}
void PlayerPosition::SetCurrentLevelsPack(int value) {
    Store(Constants::CurrentLevelsPack, value);
}

int PlayerPosition::CurrentLevelInPack() {
    return Engine::PlayerPrefs::GetInt(Constants::CurrentLevelInPack, 0);
}
void PlayerPosition::SetCurrentLevelInPack(int value) {
    Store(Constants::CurrentLevelInPack, value);
}

} // namespace Kestrim::Pazzim::Models
