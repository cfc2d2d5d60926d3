/*
 * Maps each property to a preference key. The setters come in two kinds: those for coins, hints
 * and the rating version save at once and then raise the change event, while the two day setters
 * only write, so their values wait for a later save and listeners hear nothing.
 */
#include "player/models/UserModel.h"

#include "common/Constants.h"
#include "common/utils/DateTexts.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>

namespace Kestrim::Pazzim::Core::Models {
namespace {
using Engine::PlayerPrefs;

Engine::DateTime TwoDaysAgo() {
    return Engine::Clock::Now().AddDays(-2);
}
} // namespace

int UserModel::Coins() const {
    // Limited on reading as well as writing, since other code can write the preference: a stored
    // -5 reads as 0.
    return std::max(0, PlayerPrefs::GetInt(Constants::UserCoins, 0));
}

void UserModel::SetCoins(int coins) {
    PlayerPrefs::SetInt(Constants::UserCoins, std::max(0, coins));
    // Saved before the event, so listeners run with the new value already stored.
    PlayerPrefs::Save();
    OnModelChanged();
}

int UserModel::HintPuzzlesCount() const {
    return PlayerPrefs::GetInt(Constants::HintPuzzlesCount, Constants::HintPuzzlesCountDefault);
}

void UserModel::SetHintPuzzlesCount(int count) {
    PlayerPrefs::SetInt(Constants::HintPuzzlesCount, count);
    // Both counters are written before the single save, so they are saved together. Other counts
    // leave the free counter as it was.
    if (count == 0) PlayerPrefs::SetInt(Constants::HintPuzzlesCountFree, 0);
    PlayerPrefs::Save();
    OnModelChanged();
}

int UserModel::HintPuzzlesCountFree() const {
    return PlayerPrefs::GetInt(Constants::HintPuzzlesCountFree, Constants::HintPuzzlesCountFreeDefault);
}

int UserModel::CurrentDay() const {
    return PlayerPrefs::GetInt(Constants::CurrentDay, 0);
}
void UserModel::SetCurrentDay(int day) {
    PlayerPrefs::SetInt(Constants::CurrentDay, day);
}

Engine::DateTime UserModel::LastDay() const {
    const Engine::DateTime fallback = TwoDaysAgo();
    // The formatted fallback stands in for an unset preference, so it takes the same parse as a
    // stored text.
    std::string text = PlayerPrefs::GetString(Constants::LastDay, Utils::FormatInvariantDateTime(fallback));
    if (auto day = Utils::ParseDateTime(text)) return *day;
    // Shared by all instances and remembers just the last bad text, so a different one is logged
    // again.
    static std::string reported; // one log line per bad text, not one per read
    if (reported != text) {
        reported = text;
        Engine::Debug::LogError("UserModel: stored LastDay \"" + text +
                                "\" is not a date; using now minus 2 days");
    }
    return fallback;
}

void UserModel::SetLastDay(const Engine::DateTime& day) {
    // Must stay a format that ParseDateTime reads, or LastDay falls back to two days ago.
    PlayerPrefs::SetString(Constants::LastDay, Utils::FormatInvariantDateTime(day));
}

std::string UserModel::LastRateVer() const {
    return PlayerPrefs::GetString(Constants::LastRateVer, "");
}

void UserModel::SetLastRateVer(const std::string& version) {
    PlayerPrefs::SetString(Constants::LastRateVer, version);
    PlayerPrefs::Save();
    OnModelChanged();
}

} // namespace Kestrim::Pazzim::Core::Models
