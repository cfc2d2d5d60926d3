#include "engine/core/Json.h"

namespace Engine::Json {
namespace {

// The offset of the first bracket that opens level MaxDepth + 1, or nullopt. Brackets inside
// strings do not count; whatever else is wrong with the text is left to the parser.
std::optional<size_t> TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

template <class Document> std::optional<Document> Parse(std::string_view text, std::string* error) {
    if (auto at = TooDeepAt(text)) {
        SetError(error, "nested deeper than " + std::to_string(MaxDepth) + " levels at byte " +
                            std::to_string(*at + 1));
        return std::nullopt;
    }
    try {
        return Document::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        SetError(error, "not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const nlohmann::json::exception& e) { // e.g. a number too large to hold
        SetError(error, std::string("not valid JSON: ") + e.what());
    }
    return std::nullopt;
}

template std::optional<nlohmann::json> Parse(std::string_view, std::string*);
template std::optional<nlohmann::ordered_json> Parse(std::string_view, std::string*);

} // namespace Engine::Json
