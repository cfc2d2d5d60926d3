#pragma once
// Reading JSON documents that come from outside the program (files, caches, remote values,
// requests): one parse that refuses documents nested deeper than MaxDepth, so that nothing which
// walks the parsed tree (copies, dumps, readers) can run out of stack.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Json {

// Arrays and objects inside each other; the game's own documents stay below a dozen.
inline constexpr int MaxDepth = 128;

// The offset of the first bracket that opens level maxDepth + 1, or nullopt. Brackets inside
// strings do not count; whatever else is wrong with the text is left to the parser.
std::optional<size_t> TooDeepAt(std::string_view text, int maxDepth);

// The document in `text`, or nullopt with the reason in *error: not JSON (with the byte where it
// fails), nested deeper than MaxDepth, or holding a number too large to store.
template <class Document = nlohmann::json>
std::optional<Document> Parse(std::string_view text, std::string* error = nullptr);

extern template std::optional<nlohmann::json> Parse(std::string_view, std::string*);
extern template std::optional<nlohmann::ordered_json> Parse(std::string_view, std::string*);

} // namespace Engine::Json
