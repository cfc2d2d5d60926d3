/*
 * Loads typed values from a JSON file into one map, answers reads from it and writes the whole
 * document back on Save. The file keeps ints, floats and strings in separate sections, but in
 * memory a key has one value of one type, so setting it with another type replaces the old one.
 * When loading meets damage, Salvage keeps a copy and saves what was readable; when the file
 * cannot be read or copied, BlockSaves stops later writing. dirty_ ties changes to Save and falls
 * back to false only after a successful write.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/files/DamagedCopies.h"
#include "engine/files/Files.h"
#include "engine/prefs/AtomicFile.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {
// Part of the file format: if a section were renamed, its existing entries would be ignored on
// load and gone after the next save.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// The parser stores non-negative integers as unsigned, so 5 takes the first branch and -5 the
// last; 2147483648 is refused instead of wrapping.
bool IsInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!v.is_number_integer()) return false;
    auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// A number a float holds without becoming infinite (which the file could not store again).
bool IsFloat(const nlohmann::json& v) {
    return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}
} // namespace

PrefsStore::PrefsStore(std::string filePath) : path_(std::move(filePath)) {
    Load();
}

void PrefsStore::Load() {
    // A normal first run: nothing is dirty, so no file appears until something is set and saved.
    if (!Files::Exists(path_)) return;
    std::string error;
    auto bytes = Files::ReadAllBytes(path_, &error);
    if (!bytes) return BlockSaves("exists but cannot be read (" + error + ")");
    auto doc =
        Json::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    if (!doc) return Salvage(error);
    if (!doc->is_object()) return Salvage("it is not a JSON object");
    int dropped = 0;
    // `accept` stores a good entry and returns false for a bad one. A missing section is no
    // damage; one that is not an object counts as one drop.
    auto section = [&](const char* name, auto accept) {
        auto it = doc->find(name);
        if (it == doc->end()) return;
        if (!it->is_object()) {
            ++dropped;
            return;
        }
        for (auto& [key, value] : it->items())
            if (!accept(key, value)) ++dropped;
    };
    section(kInts, [&](const std::string& key, const nlohmann::json& v) {
        if (!IsInt32(v)) return false;
        values_[key] = v.get<int>();
        return true;
    });
    section(kFloats, [&](const std::string& key, const nlohmann::json& v) {
        if (!IsFloat(v)) return false;
        values_[key] = v.get<float>();
        return true;
    });
    // Sections load in turn into the same map, so a key found in several keeps its last value,
    // here the string.
    section(kStrings, [&](const std::string& key, const nlohmann::json& v) {
        if (!v.is_string()) return false;
        values_[key] = v.get<std::string>();
        return true;
    });
    if (dropped > 0) Salvage(std::to_string(dropped) + " entries have the wrong type and were dropped");
}

void PrefsStore::Salvage(const std::string& reason) {
    std::string error;
    // The copy must exist before Save replaces the file; without one, saving is blocked to protect
    // the only original.
    const auto copy = Files::KeepDamagedCopy(path_, &error);
    if (!copy) return BlockSaves("is damaged (" + reason + ") and could not be kept aside (" + error + ")");
    Debug::LogError("PlayerPrefs: " + path_ + " is damaged (" + reason + "); kept it as " + *copy +
                    (values_.empty() ? " and started with defaults" : " and kept the readable entries"));
    // What was readable goes to disk at once, so that a crash before the next save loses none of it.
    dirty_ = true;
    Save();
}

void PrefsStore::BlockSaves(const std::string& problem) {
    savesBlocked_ = true;
    Debug::LogError(
        "PlayerPrefs: " + path_ + " " + problem +
        "; it is left as it is, the game runs on defaults and this run's changes cannot be stored");
}

template <class T> T PrefsStore::Get(const std::string& key, const T& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // No conversion: a key set to int 5 gives GetFloat its default, though HasKey is true.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

void PrefsStore::Set(const std::string& key, Value value) {
    // dump() throws on text that is not UTF-8, so one such key would make later saves fail.
    if (!Utf8::IsValid(key)) {
        Debug::LogError("PlayerPrefs: a key that is not UTF-8 was refused");
        return;
    }
    auto it = values_.find(key);
    // The variant compares type as well as value, so int 1 replaced by float 1.0 is a change.
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    return Get(key, defaultValue);
}
float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    return Get(key, defaultValue);
}
std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get(key, defaultValue);
}
void PrefsStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void PrefsStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) { // JSON has no infinity or NaN: the file would hold null
        Debug::LogError("PlayerPrefs: " + key + " cannot store " + std::to_string(value) +
                        "; kept the old value");
        return;
    }
    Set(key, value);
}
void PrefsStore::SetString(const std::string& key, const std::string& value) {
    if (!Utf8::IsValid(value)) { // the file holds UTF-8 only
        Debug::LogError("PlayerPrefs: " + key + " cannot store a text that is not UTF-8; kept the old value");
        return;
    }
    Set(key, value);
}
bool PrefsStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void PrefsStore::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

nlohmann::json PrefsStore::ToJson() const {
    nlohmann::json doc = {{kInts, nlohmann::json::object()},
                          {kFloats, nlohmann::json::object()},
                          {kStrings, nlohmann::json::object()}};
    for (const auto& [name, value] : values_) {
        const std::string& key = name; // a plain reference: lambdas may not capture structured bindings
        // The held type picks the section: 0.5f goes under "floats", and Load reads it back as a
        // float.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                const char* section = std::is_same_v<T, int>     ? kInts
                                      : std::is_same_v<T, float> ? kFloats
                                                                 : kStrings;
                doc[section][key] = v;
            },
            value);
    }
    return doc;
}

bool PrefsStore::Save() {
    // True when nothing is unsaved; unsaved changes in a blocked store give false, with no new log
    // entry.
    if (!dirty_ || savesBlocked_) return !dirty_;
    try {
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::path(path_).parent_path();
        // A failure here is not reported itself; if the folder is missing, the write cannot create
        // its temporary file and says why.
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        std::string error;
        if (!AtomicFile::Write(path_, ToJson().dump(1) + "\n", &error)) {
            Debug::LogError("PlayerPrefs: save failed, the previous file is kept: " + error);
            return false;
        }
    } catch (const std::exception& e) { // Save is called from quit hooks and must never throw
        Debug::LogError(std::string("PlayerPrefs: save failed, the previous file is kept: ") + e.what());
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace Engine
