/*
 * Reads a JSON object from a local file and serves its members as texts through the same fetch and
 * activate steps as a remote service. FetchAsync reads the file before it returns and posts only
 * the callback, so the status is already final by then. Keys and GetValue see the values once
 * ActivateAsync has copied fetched_ to active_.
 */
#include "common/remoteconfig/LocalRemoteConfig.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/files/Files.h"

namespace Tamrook::ThirdParty {
namespace {
std::shared_ptr<IRemoteConfig> instance;
}

const char* ToString(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        return "Pending";
    }
    return "Pending";
}

const char* ToString(FetchFailureReason reason) {
    switch (reason) {
    case FetchFailureReason::None:
        return "None";
    case FetchFailureReason::Invalid:
        return "Invalid";
    case FetchFailureReason::Throttled:
        return "Throttled";
    case FetchFailureReason::Error:
        return "Error";
    }
    return "Error";
}

IRemoteConfig& RemoteConfig::Instance() {
    if (!instance) instance = std::make_shared<LocalRemoteConfig>(LocalRemoteConfig::DefaultDocumentPath());
    return *instance;
}

void RemoteConfig::SetInstance(std::shared_ptr<IRemoteConfig> service) {
    instance = std::move(service);
}

LocalRemoteConfig::LocalRemoteConfig(std::string documentPath) : path_(std::move(documentPath)) {
    if (path_.rfind("file://", 0) == 0) path_ = path_.substr(7);
}

std::string LocalRemoteConfig::DefaultDocumentPath() {
    return std::string(QUILTRA_DEFAULT_CONTENT_DIR) + "/remote_config.json";
}

void LocalRemoteConfig::FetchAsync(double, std::function<void()> done) {
    status_ = LastFetchStatus::Pending;
    std::string error;
    std::optional<nlohmann::ordered_json> doc;
    if (auto bytes = Engine::Files::ReadAllBytes(path_, &error))
        doc = Engine::Json::Parse<nlohmann::ordered_json>(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    // A valid document of another type, such as [1, 2], parses without trouble, so the reason is
    // supplied here.
    if (doc && !doc->is_object()) error = "not a JSON object";
    if (!doc || !doc->is_object()) {
        Engine::Debug::LogWarning("RemoteConfig: cannot read " + path_ + ": " + error);
        // fetched_ and hasFetched_ stay as they are, so a later activation still uses the last
        // document that was read.
        status_ = LastFetchStatus::Failure;
        reason_ = FetchFailureReason::Error;
    } else {
        fetched_.clear();
        // A text is stored without its quotes, while dump() turns 5 into "5" and [1,2] into
        // "[1,2]".
        for (auto& [key, value] : doc->items())
            fetched_.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        hasFetched_ = true;
        status_ = LastFetchStatus::Success;
        reason_ = FetchFailureReason::None;
    }
    Engine::MainThread::Post(std::move(done));
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    // Must come before the copy below, which makes both lists equal. Without a successful fetch it
    // is false.
    bool changed = hasFetched_ && fetched_ != active_;
    if (hasFetched_) active_ = fetched_;
    Engine::MainThread::Post([done = std::move(done), changed] { done(changed); });
}

std::vector<std::string> LocalRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_)
        keys.push_back(key);
    return keys;
}

RemoteConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    for (const auto& [k, value] : active_)
        if (k == key) return {key, value};
    // An absent key looks the same as one whose text is empty; Keys() tells them apart.
    return {key, ""};
}

} // namespace Tamrook::ThirdParty
