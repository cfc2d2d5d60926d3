#pragma once
// JSON documents of the generated content: written pretty-printed with a final line feed.

#include <filesystem>

#include <nlohmann/json.hpp>

namespace Quiltra::Gen {

using Json = nlohmann::ordered_json;

// Creates the folder if needed; throws std::runtime_error naming the file on failure.
void WriteJson(const std::filesystem::path& file, const Json& doc);
void WriteText(const std::filesystem::path& file, const std::string& text);

} // namespace Quiltra::Gen
