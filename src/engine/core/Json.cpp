/*
 * Parses JSON in two steps: TooDeepAt scans the raw text for nesting before Document::parse builds
 * any tree, and Parse turns a failure of either into nullopt plus a message.
 */
#include "engine/core/Json.h"

namespace Engine::Json {

std::optional<size_t> TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so in "a\"[" the inner quote does not end the string
            // and the bracket is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text [[[ returns 2, the offset of the third bracket.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

template <class Document> std::optional<Document> Parse(std::string_view text, std::string* error) {
    if (auto at = TooDeepAt(text, MaxDepth)) {
        SetError(error, "nested deeper than " + std::to_string(MaxDepth) + " levels at byte " +
                            std::to_string(*at + 1));
        return std::nullopt;
    }
    try {
        return Document::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from exception, so its handler has to come first for the byte to be
        // reported.
        SetError(error, "not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const nlohmann::json::exception& e) { // e.g. a number too large to hold
        SetError(error, std::string("not valid JSON: ") + e.what());
    }
    return std::nullopt;
}

// The template body is in this file, so another Document type needs an instantiation here and an
// extern declaration in the header.
template std::optional<nlohmann::json> Parse(std::string_view, std::string*);
template std::optional<nlohmann::ordered_json> Parse(std::string_view, std::string*);

} // namespace Engine::Json
