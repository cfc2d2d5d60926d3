#pragma once
// Reads plain JSON definition documents by field name. A missing or null field takes its default
// and unknown fields are ignored; a field of the wrong type, or a number that does not fit, is a
// DocumentError naming the document and the place ("Data/collections: puzzle_packs[2].price:
// expected an integer, got \"cheap\"").
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace Kestrim::Utils {

class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonFields {
public:
    // Parses a whole document, which must be a JSON object; `source` names it in errors.
    static nlohmann::json Parse(const std::string& text, const std::string& source);

    // The fields of `object`; `place` is its path in the document ("source: puzzle_packs[2]").
    JsonFields(const nlohmann::json& object, std::string place);

    bool Has(const char* key) const; // present and not null
    int Int(const char* key, int fallback = 0) const;
    float Float(const char* key, float fallback = 0) const;
    bool Bool(const char* key, bool fallback = false) const; // true/false, or the integers 1/0
    std::string String(const char* key, const std::string& fallback = "") const;
    std::vector<int> Ints(const char* key) const;
    std::vector<std::string> Strings(const char* key) const;

    // Reads each object of the list `key` in order with read(JsonFields of the element).
    template <class Read> void Each(const char* key, Read&& read) const {
        const nlohmann::json* list = List(key);
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i)
            read(JsonFields((*list)[i], PlaceOf(key, i)));
    }

    const std::string& Place() const { return place_; }

private:
    const nlohmann::json* Field(const char* key) const; // null when missing or null
    const nlohmann::json* List(const char* key) const;  // null when missing; throws when not a list
    std::string PlaceOf(const char* key) const;
    std::string PlaceOf(const char* key, size_t index) const;
    [[noreturn]] void Fail(const std::string& where, const char* expected, const nlohmann::json& got) const;
    int ToInt(const nlohmann::json& value, const std::string& where) const;

    const nlohmann::json& object_;
    std::string place_;
};

} // namespace Kestrim::Utils
