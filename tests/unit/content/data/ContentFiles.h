#pragma once
// Access to the generated content of this build for the content checks.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ContentTest {

inline std::filesystem::path DataDir() {
    return QUILTRA_GENERATED_DATA_DIR;
}
inline std::filesystem::path ContentDir() {
    return QUILTRA_CONTENT_DIR;
}
inline std::filesystem::path Resource(const std::string& path) {
    return DataDir() / "Resources" / (path + ".json");
}

// Parses a JSON file; a missing or broken file fails the calling test and yields null.
inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        ADD_FAILURE() << "missing " << file;
        return nullptr;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        ADD_FAILURE() << "not JSON: " << file;
        return nullptr;
    }
    return doc;
}

// The member `name` of a document (a copy, so that it can be iterated safely), or an empty array.
inline nlohmann::json Member(const std::filesystem::path& file, const char* name) {
    nlohmann::json doc = ReadJson(file);
    if (!doc.is_object() || !doc.contains(name)) {
        ADD_FAILURE() << file << " lacks " << name;
        return nlohmann::json::array();
    }
    return doc[name];
}

} // namespace ContentTest
