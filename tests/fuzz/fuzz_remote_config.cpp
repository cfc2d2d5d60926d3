// Reading the remote configuration into the settings layer. The input is a configuration, one
// "key=value" per line. Storing may stop at a value of the wrong type (RemoteValueError) but
// nothing else; the A/B groups it keeps must read back as what was stored.
#include "common/Constants.h"
#include "common/remoteconfig/IRemoteConfig.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
using Kestrim::Pazzim::RemoteConfigUtil;
using namespace Tamrook::ThirdParty;

// Splits the fuzz input into an in-memory key and value list and serves it through IRemoteConfig,
// so no network takes part. Each input starts from emptied preferences, goes through CacheParams
// and then, as the same config, through ApplyABGroup. When that returns true, the stored group
// text is parsed, joined again and compared, and a difference aborts.
class TextConfig : public IRemoteConfig {
public:
    explicit TextConfig(const std::string& text) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c". A line without one
            // is dropped.
            const size_t eq = line.find('=');
            if (eq != std::string::npos) values_.emplace_back(line.substr(0, eq), line.substr(eq + 1));
            // For a last line without a newline this is size + 1, which still ends the loop.
            start = end + 1;
        }
    }
    void FetchAsync(double, std::function<void()> done) override { done(); }
    void ActivateAsync(std::function<void(bool)> done) override { done(false); }
    LastFetchStatus lastFetchStatus() const override { return LastFetchStatus::Success; }
    FetchFailureReason lastFetchFailureReason() const override { return FetchFailureReason::None; }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : values_)
            keys.push_back(key);
        return keys;
    }
    // With duplicate lines the first one wins, although Keys() lists the key twice. An unknown key
    // reads the same as "key=".
    RemoteConfigValue GetValue(const std::string& key) const override {
        for (const auto& [k, value] : values_)
            if (k == key) return {key, value};
        return {key, ""};
    }

private:
    std::vector<std::pair<std::string, std::string>> values_;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetQuiet(true);
    // The process id keeps fuzzers running in parallel out of each other's preferences.
    const auto folder =
        std::filesystem::temp_directory_path() / ("quiltra-fuzz-rc-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Engine::Application::SetPersistentDataPath(folder.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TextConfig config(std::string(reinterpret_cast<const char*>(data), size));
    // Preferences outlive an input, so a group left by an earlier one could otherwise be read back
    // below.
    Engine::PlayerPrefs::DeleteAll();
    try {
        RemoteConfigUtil::CacheParams(config, true);
    } catch (const RemoteValueError&) {
    }
    // Static as well, and cleared outside the try so that it is emptied after a refused value too.
    RemoteConfigUtil::ConfigDump.clear();

    if (RemoteConfigUtil::ApplyABGroup(config,
                                       [](const std::string&, const std::string&, const std::string&) {})) {
        const std::string stored = Engine::PlayerPrefs::GetString(Kestrim::Pazzim::Constants::ABGroup);
        if (RemoteConfigUtil::JoinGroups(RemoteConfigUtil::ParseGroups(stored)) != stored) std::abort();
    }
    return 0;
}
