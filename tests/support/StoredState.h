#pragma once
// What the real program left in a writable data folder, read the way a test checks it after a
// session or a kill: the stored preferences, the achievements' and quests' progress documents of
// the file cache, and the problems a crash could leave (a document that does not parse, a
// temporary file of a write that never finished).
#include "common/filecache/Base64.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport::StoredState {

using nlohmann::json;

inline json Prefs(const TempFolder& data) {
    return json::parse(TempFolder::Read(data.File("prefs.json")), nullptr, false);
}

// A file-cache document's text ("" when it is missing or not Base64).
inline std::string CacheText(const TempFolder& data, const std::string& key) {
    std::string line = TempFolder::Read(data.File("userData/" + key + ".dat"));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return Tamrook::Cache::Base64::Decode(line).value_or("");
}

// The records of a progress document ("$values" of the annotated array).
inline json Records(const TempFolder& data, const std::string& key) {
    const json doc = json::parse(CacheText(data, key), nullptr, false);
    if (doc.is_object() && doc.contains("$values")) return doc["$values"];
    return doc.is_array() ? doc : json::array();
}

inline json Record(const TempFolder& data, const std::string& key, int id) {
    for (const json& r : Records(data, key))
        if (r.is_object() && r.value("id", -1) == id) return r;
    return json::object();
}

inline int AchievementGrade(const TempFolder& data, int id) {
    return Record(data, "AchievementsProgresses", id).value("grade", 0);
}
inline bool QuestClaimed(const TempFolder& data, int id) {
    return Record(data, "QuestsProgresses", id).value("completed", false);
}

// Every stored document that does not read back, and (unless `temporaries` is false, as right
// after a kill) every temporary file a write left behind.
inline std::vector<std::string> Problems(const TempFolder& data, bool temporaries = true) {
    namespace fs = std::filesystem;
    std::vector<std::string> problems;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(data.Path(), ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const fs::path& path = it->path();
        const std::string name = fs::relative(path, data.Path()).string();
        const std::string ext = path.extension().string();
        if (ext == ".tmp" && temporaries) problems.push_back(name + ": left by a write that never finished");
        const std::string text = TempFolder::Read(path.string());
        if (ext == ".json" && json::parse(text, nullptr, false).is_discarded())
            problems.push_back(name + ": not JSON");
        if (ext == ".jsonl") {
            // Lines are appended; only the last may be cut short by a kill.
            size_t start = 0, lineNo = 0;
            for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lineNo)
                if (json::parse(text.substr(start, end - start), nullptr, false).is_discarded())
                    problems.push_back(name + ": line " + std::to_string(lineNo + 1) + " is not JSON");
        }
        if (ext == ".dat" && path.parent_path().filename() == "userData") {
            const std::string key = path.stem().string();
            const std::string decoded = CacheText(data, key);
            if (decoded.empty()) problems.push_back(name + ": not Base64 text");
            const bool document = !decoded.empty() && (decoded[0] == '{' || decoded[0] == '[');
            if (document && json::parse(decoded, nullptr, false).is_discarded())
                problems.push_back(name + ": not JSON");
        }
    }
    return problems;
}

} // namespace TestSupport::StoredState
