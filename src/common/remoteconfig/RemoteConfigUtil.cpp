/*
 * Turns the text values of the remote configuration into stored preferences and cached texts, and
 * keeps the stored list of A/B groups in step with the configuration. CacheParams wraps StoreAll,
 * which looks each fetched key up in the KnownKeys table and lets Store convert and write it.
 * ApplyABGroup is a separate path: it parses the stored group text, rebuilds the list from the
 * configuration's keys, reports the differences and writes the new text. A value that cannot be
 * converted leaves CacheParams as an exception, whereas ApplyABGroup turns standard exceptions
 * into a false result.
 */
#include "common/remoteconfig/RemoteConfigUtil.h"

#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/remoteconfig/IRemoteConfig.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "engine/core/Utf8.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace Kestrim::Pazzim {
namespace {
using Engine::PlayerPrefs;
using Tamrook::ThirdParty::RemoteConfigValue;

// FileText goes to the file cache as it came; the other kinds end up as integer preferences.
enum class Conversion { FileText, Truncated, Boolean, Integer, LevelRewards };

// Decides which keys StoreAll stores and how: a key without a row here is passed over, so a new
// parameter needs one.
const std::vector<std::pair<std::string, Conversion>>& KnownKeys() {
    static const std::vector<std::pair<std::string, Conversion>> keys = {
        {Constants::Achievements, Conversion::FileText},
        {Constants::Quests, Conversion::FileText},
        {Constants::Events, Conversion::FileText},
        {Constants::BonusList, Conversion::FileText},
        {Constants::LevelsData, Conversion::FileText},
        {Constants::CollectionsData, Conversion::FileText},
        {Constants::TournamentsMinLevel, Conversion::Truncated},
        {Constants::TournamentsEnabled, Conversion::Boolean},
        {Constants::HintPictureEnabled, Conversion::Boolean},
        {Constants::HintFirstForCoins, Conversion::Boolean},
        {Constants::LevelCompleteNewFlow, Conversion::Boolean},
        {Constants::InterstitialOnStartPuzzle, Conversion::Integer},
        {Constants::HintPrice, Conversion::Integer},
        {Constants::InterstitialInterval, Conversion::Integer},
        {Constants::LevelRewards, Conversion::LevelRewards},
    };
    return keys;
}

int ToInt(double value, const std::string& key) {
    // Written as a negated range so that NaN, which fails both comparisons, throws too. The check
    // must come before the cast, because casting a double outside the int range is undefined.
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        throw Tamrook::ThirdParty::RemoteValueError("remote value \"" + key + "\" is out of range");
    return static_cast<int>(value);
}

// "10;20;30": each part a decimal integer, stored easy, normal, hard; stops at the first bad part.
void StoreLevelRewards(const std::string& text) {
    const char* keys[] = {Constants::LevelRewardEasy, Constants::LevelRewardNormal,
                          Constants::LevelRewardHard};
    size_t start = 0;
    for (const char* key : keys) {
        // After the last part start is one past the end, so "10;20" stores easy and normal and
        // leaves hard as it was. With "10;20;" start equals the size, the third part is empty and
        // LongValue rejects it.
        if (start > text.size()) return;
        size_t end = text.find(';', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int value = 0;
        try {
            value = ToInt(static_cast<double>(RemoteConfigValue(key, part).LongValue()), key);
        } catch (const Tamrook::ThirdParty::RemoteValueError&) {
            // The parts already stored stay: "10;x;30" sets easy to 10 and leaves normal and hard
            // alone.
            return;
        }
        PlayerPrefs::SetInt(key, value);
        start = end == std::string::npos ? text.size() + 1 : end + 1;
    }
}

void Store(const std::string& key, Conversion conversion, const RemoteConfigValue& value) {
    switch (conversion) {
    case Conversion::FileText:
        Tamrook::Cache::KestrimFileCacheModule::SaveToLocalCache(key, value.StringValue());
        break;
    case Conversion::Truncated:
        // Truncation comes before the range check, so "5.9" is stored as 5 and "2147483647.5"
        // still fits.
        PlayerPrefs::SetInt(key, ToInt(std::trunc(value.DoubleValue()), key));
        break;
    case Conversion::Boolean:
        PlayerPrefs::SetInt(key, value.BooleanValue() ? 1 : 0);
        break;
    case Conversion::Integer:
        // The trip through double can only round values beyond 2^53, far outside the int range, so
        // the check in ToInt is not affected.
        PlayerPrefs::SetInt(key, ToInt(static_cast<double>(value.LongValue()), key));
        break;
    case Conversion::LevelRewards:
        StoreLevelRewards(value.StringValue());
        break;
    }
}

// Cuts out each occurrence, going on from where the last one was erased. The part must not be
// empty, since find would match it at the same place without end.
std::string Remove(std::string text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

bool Contains(const RemoteConfigUtil::Groups& groups, const std::string& name) {
    for (const auto& [n, g] : groups)
        if (n == name) return true;
    return false;
}
} // namespace

// Breaks the line before '}' and after '{' or ',', so "{a,b}" becomes the four lines "{", "a,",
// "b" and "}". Quotes are not tracked: a comma inside a string breaks the line too.
std::string RemoteConfigUtil::Reflow(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '}') out += '\n';
        out += c;
        if (c == '{' || c == ',') out += '\n';
    }
    return out;
}

void RemoteConfigUtil::CacheParams() {
    CacheParams(Tamrook::ThirdParty::RemoteConfig::Instance(), Constants::DEBUG_BUILD);
}

void RemoteConfigUtil::CacheParams(const Tamrook::ThirdParty::IRemoteConfig& config, bool debugBuild) {
    try {
        StoreAll(config, debugBuild);
    } catch (...) {
        PlayerPrefs::Save(); // what was stored before the failure stays stored, also on disk
        throw;
    }
    PlayerPrefs::Save();
}

// Follows the order of config.Keys(), so that order decides which keys are already stored when a
// later one throws.
void RemoteConfigUtil::StoreAll(const Tamrook::ThirdParty::IRemoteConfig& config, bool debugBuild) {
    for (const std::string& key : config.Keys()) {
        RemoteConfigValue value = config.GetValue(key);
        if (debugBuild) {
            const std::string& text = value.StringValue();
            // Added before the conversion, so a value that makes Store throw still shows in the
            // dump.
            ConfigDump += key + " : " + (text.find('{') != std::string::npos ? Reflow(text) : text) + "\n";
        }
        for (const auto& [name, conversion] : KnownKeys())
            if (name == key) Store(key, conversion, value);
        // Runs after Store on each turn, so the debug switch wins over tournament values just
        // written, whatever the order of the keys.
        if (debugBuild && PlayerPrefs::GetInt(Constants::TournamentsEnabledDebug,
                                              Constants::TournamentsEnabledDebugDefault) == 1) {
            PlayerPrefs::SetInt(Constants::TournamentsMinLevel, 0);
            PlayerPrefs::SetInt(Constants::TournamentsEnabled, 1);
        }
        // Reached once a key has got through without an exception, even one missing from
        // KnownKeys; a configuration with no keys leaves the flag as it was.
        Tamrook::ThirdParty::ThirdPartyFlags::NEED_RELOAD_DATA_AFTER_RC_RECEIVED = true;
    }
}

// Cuts the text at '/', then each pair at its first ':'. A group may therefore hold ':' but a name
// may not: "a:b:c" gives the name "a" and the group "b:c".
RemoteConfigUtil::Groups RemoteConfigUtil::ParseGroups(const std::string& text) {
    Groups groups;
    // An empty text means no groups; without this return the loop would see one empty pair and
    // throw.
    if (text.empty()) return groups;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        std::string pair = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t colon = pair.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("A/B group \"" + pair + "\" has no ':'");
        std::string name = pair.substr(0, colon);
        if (Contains(groups, name))
            throw std::invalid_argument("A/B group name \"" + name + "\" is repeated");
        groups.emplace_back(name, pair.substr(colon + 1));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return groups;
}

// The reverse of ParseGroups as long as no name holds ':' or '/' and no group holds '/';
// ApplyABGroup sees to that before it calls this.
std::string RemoteConfigUtil::JoinGroups(const Groups& groups) {
    std::string text;
    for (const auto& [name, group] : groups)
        text += (text.empty() ? "" : "/") + name + ":" + group;
    return text;
}

bool RemoteConfigUtil::ApplyABGroup(const ChangeReport& onChanges) {
    return ApplyABGroup(Tamrook::ThirdParty::RemoteConfig::Instance(), onChanges);
}

bool RemoteConfigUtil::ApplyABGroup(const Tamrook::ThirdParty::IRemoteConfig& config,
                                    const ChangeReport& onChanges) {
    try {
        // Parsed before any report or write, so an unreadable stored text ends the call with
        // onChanges not yet called.
        const Groups previous = ParseGroups(PlayerPrefs::GetString(Constants::ABGroup, ""));
        Groups current;
        for (const std::string& key : config.Keys()) {
            // The marker counts anywhere in the key, not only at its start. The key
            // "ab_test_price" with the value "ab_group_b" becomes the pair "price" and "b", stored
            // as "price:b".
            if (key.find("ab_test_") == std::string::npos) continue;
            std::string name = Remove(key, "ab_test_");
            std::string group = Remove(config.GetValue(key).StringValue(), "ab_group_");
            // Bad UTF-8 gives up the whole update, unlike the separator check below, which drops
            // one test. The message takes the repaired name because the raw one may be the invalid
            // part.
            if (!Engine::Utf8::IsValid(name) || !Engine::Utf8::IsValid(group))
                throw std::invalid_argument("A/B test \"" + Engine::Utf8::Repaired(name) +
                                            "\" has a name or group that is not UTF-8");
            if (name.find_first_of(":/") != std::string::npos || group.find('/') != std::string::npos) {
                // The stored text could not be read back: skip this test, keep the others.
                Tamrook::ThirdParty::CrashReporting::ReportFailure("ApplyABGroup: A/B test \"" + name +
                                                                   "\" (group \"" + group +
                                                                   "\") holds ':' or '/'; skipped");
                continue;
            }
            // Different keys can shrink to one name, as "ab_test_x" and "xab_test_" both do.
            // Storing both would give a text that ParseGroups refuses on the next call.
            if (Contains(current, name))
                throw std::invalid_argument("A/B test \"" + name + "\" appears twice");
            current.emplace_back(std::move(name), std::move(group));
        }
        // Removals are reported before additions. Only names are compared, so a test that moves to
        // another group causes no report, though its new group is stored below.
        for (const auto& [name, group] : previous)
            if (!Contains(current, name)) onChanges("remove", name, group);
        for (const auto& [name, group] : current)
            if (!Contains(previous, name)) onChanges("add", name, group);
        // Written after the reports: if onChanges throws a standard exception, the old text stays
        // and the next call compares against it again.
        PlayerPrefs::SetString(Constants::ABGroup, JoinGroups(current));
        PlayerPrefs::Save();
        return true;
    } catch (const std::exception& e) {
        Tamrook::ThirdParty::CrashReporting::ReportFailure(std::string("ApplyABGroup: ") + e.what() +
                                                           "; the stored groups are kept");
        return false;
    }
}

} // namespace Kestrim::Pazzim
