#pragma once
// Copies the activated remote configuration into stored preferences and file-cache texts (the
// settings layer: the game reads only those), and keeps the player's A/B test groups.
#include "engine/core/Clock.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tamrook::ThirdParty {
class IRemoteConfig;
}

namespace Kestrim::Pazzim {

class RemoteConfigUtil {
public:
    static inline Engine::DateTime DebugStartRCLoadingTime;  // start of the last fetch
    static inline Engine::DateTime DebugFinishRCLoadingTime; // end of the last fetch
    static inline std::string FetchStatus;                   // the last fetch status, for the cheats popup
    static inline std::string ConfigDump;                    // debug builds: the fetched keys and values
    static inline std::string LastPushMessage;               // text of the last push message

    // Stores every known key of the activated configuration. A value that cannot be read as the
    // type its key needs stops at that key and throws Tamrook::ThirdParty::RemoteValueError; the
    // keys before it stay stored. A broken "LevelRewards" only stores the parts before the bad one.
    static void CacheParams();
    static void CacheParams(const Tamrook::ThirdParty::IRemoteConfig& config, bool debugBuild);

    // Recomputes the "ab_group" text from the "ab_test_" keys and reports each added or removed
    // group as onChanges("add" | "remove", name, group). Returns false (logged, reported, the old
    // text kept) when the stored text cannot be read.
    using ChangeReport =
        std::function<void(const std::string& action, const std::string& name, const std::string& group)>;
    static bool ApplyABGroup(const ChangeReport& onChanges);
    static bool ApplyABGroup(const Tamrook::ThirdParty::IRemoteConfig& config, const ChangeReport& onChanges);

    // "name:group" pairs joined by "/"; throws std::invalid_argument on a pair without ":" or a
    // repeated name.
    using Groups = std::vector<std::pair<std::string, std::string>>;
    static Groups ParseGroups(const std::string& text);
    static std::string JoinGroups(const Groups& groups);

    static std::string Reflow(const std::string& value); // the dump's form of a value holding "{"

private:
    static void StoreAll(const Tamrook::ThirdParty::IRemoteConfig& config, bool debugBuild);
};

} // namespace Kestrim::Pazzim
