/*
 * Fetches a JSON object through a web request and serves its members as texts. A successful fetch
 * fills fetched_, ActivateAsync copies that to active_, and Keys and GetValue read only active_,
 * so new values stay invisible until activation. Callers that ask while a request runs are queued
 * and answered together by Finish, where every fetch ends. The shared instance is created on first
 * use from the stored address and time-out.
 */
#include "common/remoteconfig/HttpRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/WebRequest.h"

#include <nlohmann/json.hpp>

namespace Tamrook::ThirdParty {
namespace {
std::shared_ptr<IRemoteConfig> instance;
std::string address;
int timeoutSeconds = 10;

// The deepest nesting of arrays and objects in a JSON text (brackets inside strings skipped).
int NestingDepth(const std::string& text) {
    // ReadDocument calls this ahead of the parser, so the limit applies before a tree is built.
    // For {"a":[1,"]"]} the result is 2: the bracket inside the string does not count.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}
} // namespace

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
    if (!instance) instance = std::make_shared<HttpRemoteConfig>(address, timeoutSeconds);
    return *instance;
}

void RemoteConfig::SetInstance(std::shared_ptr<IRemoteConfig> service) {
    // A null service makes the next Instance() build the HTTP client again.
    instance = std::move(service);
}

void RemoteConfig::SetAddress(const std::string& url, int fetchTimeoutSeconds) {
    address = url;
    timeoutSeconds = fetchTimeoutSeconds;
    // Also drops an instance given to SetInstance; otherwise the new address would not take
    // effect.
    instance.reset();
}

const std::string& RemoteConfig::Address() {
    return address;
}

HttpRemoteConfig::HttpRemoteConfig(std::string address, int timeoutSeconds)
    : address_(std::move(address)), timeoutSeconds_(timeoutSeconds) {}

bool HttpRemoteConfig::ReadDocument(const std::string& text, Values& values, std::string& error) {
    // The limit is 1 << 20 = 1048576 bytes, and a text of exactly that size still passes.
    if (text.size() > MaxDocumentBytes) {
        error = "the document is larger than " + std::to_string(MaxDocumentBytes) + " bytes";
        return false;
    }
    if (NestingDepth(text) > MaxDepth) {
        error = "the document is nested deeper than " + std::to_string(MaxDepth) + " levels";
        return false;
    }
    // The last argument turns parse exceptions off; a bad text comes back as a discarded value.
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = doc.is_discarded() ? "the answer is not JSON" : "the answer is not a JSON object";
        return false;
    }
    // Cleared only after all checks, so a rejected document leaves the caller's values as they
    // were.
    values.clear();
    for (auto& [key, value] : doc.items())
        values.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    return true;
}

void HttpRemoteConfig::FetchAsync(double, std::function<void()> done) {
    waiting_.push_back(std::move(done));
    if (request_) return; // the running fetch answers every caller
    status_ = LastFetchStatus::Pending;
    if (address_.empty()) {
        // Posted so that done does not run inside FetchAsync. The weak pointer expires with the
        // client, and the task then returns without touching it.
        Engine::MainThread::Post([this, alive = std::weak_ptr<char>(lifetime_)] {
            if (alive.expired()) return;
            Finish(LastFetchStatus::Failure, FetchFailureReason::Error, "no remote configuration address");
        });
        return;
    }
    // A non-null request_ marks a running fetch until Finish resets it.
    request_ = Engine::WebRequest::Get(address_);
    request_->timeout = timeoutSeconds_;
    request_->SendWebRequest([this](Engine::WebRequest& r) {
        if (r.result() != Engine::WebRequestResult::Success) {
            Finish(LastFetchStatus::Failure,
                   r.responseCode() == 429 ? FetchFailureReason::Throttled : FetchFailureReason::Error,
                   r.error());
            return;
        }
        // Read into a local list first, so a rejected document leaves the last good fetched_ for
        // ActivateAsync.
        Values values;
        std::string error;
        if (!ReadDocument(r.text(), values, error)) {
            Finish(LastFetchStatus::Failure, FetchFailureReason::Invalid, error);
            return;
        }
        fetched_ = std::move(values);
        hasFetched_ = true;
        Finish(LastFetchStatus::Success, FetchFailureReason::None, "");
    });
}

void HttpRemoteConfig::Finish(LastFetchStatus status, FetchFailureReason reason, std::string error) {
    status_ = status;
    reason_ = reason;
    error_ = std::move(error);
    // Reset before the callers run, so that a done callback can start a new fetch.
    request_.reset();
    if (status == LastFetchStatus::Failure)
        Engine::Debug::LogWarning("RemoteConfig: fetch from \"" + address_ + "\" failed (" +
                                  ToString(reason) + "): " + error_);
    // Such a callback appends to waiting_, so the loop runs over a list of its own. A moved-from
    // vector has unspecified content, hence the clear.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting)
        if (done) done();
}

void HttpRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    // Compared before the copy makes both equal. Order counts too: the same members in another
    // order are reported as changed.
    const bool changed = hasFetched_ && fetched_ != active_;
    if (hasFetched_) active_ = fetched_;
    Engine::MainThread::Post([done = std::move(done), changed] {
        if (done) done(changed);
    });
}

std::vector<std::string> HttpRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_)
        keys.push_back(key);
    return keys;
}

RemoteConfigValue HttpRemoteConfig::GetValue(const std::string& key) const {
    for (const auto& [k, value] : active_)
        if (k == key) return {key, value};
    return {key, ""};
}

} // namespace Tamrook::ThirdParty
