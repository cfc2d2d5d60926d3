#pragma once
// A set of stored preferences (ints, floats, texts by key) kept in one JSON file; saving is atomic.
// A damaged file is kept aside and what could be read is written back at once; a file that exists
// but cannot be read is left alone, and that run starts from defaults and stores nothing.
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class PrefsStore {
public:
    explicit PrefsStore(std::string filePath); // reads the file when it exists

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value); // infinity and NaN are refused (logged)
    void SetString(const std::string& key,
                   const std::string& value); // text that is not UTF-8 is refused (logged)
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    bool Save(); // writes when changed; false (and logged) when it could not; never throws
    bool IsDirty() const { return dirty_; }
    const std::string& FilePath() const { return path_; }
    nlohmann::json ToJson() const; // the file's document: {"ints":{}, "floats":{}, "strings":{}}

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Salvage(const std::string& reason);     // keeps the damaged file aside, saves what was read
    void BlockSaves(const std::string& problem); // leaves the file alone for the whole run
    template <class T> T Get(const std::string& key, const T& defaultValue) const;
    void Set(const std::string& key, Value value);

    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool savesBlocked_ = false;
};

} // namespace Engine
