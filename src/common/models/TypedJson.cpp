/*
 * Converts between plain JSON and a form annotated with .NET type names, in two recursive walks
 * that each build a new document. Strip(Annotate(x)) gives x back as long as no object in x has a
 * "$type" member of its own.
 */
#include "common/models/TypedJson.h"

namespace Kestrim::Pazzim::Core::Models::TypedJson {

const char* const MapType =
    "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Object, mscorlib]], mscorlib";
const char* const ListOfMapsType =
    "System.Collections.Generic.List`1[[System.Collections.Generic.Dictionary`2[["
    "System.String, mscorlib],[System.Object, mscorlib]], mscorlib]], mscorlib";
const char* const ListType = "System.Collections.Generic.List`1[[System.Object, mscorlib]], mscorlib";

nlohmann::ordered_json Annotate(const nlohmann::ordered_json& plain) {
    if (plain.is_object()) {
        // ordered_json keeps insertion order, which puts "$type" ahead of the copied members.
        nlohmann::ordered_json out = {{"$type", MapType}};
        for (auto& [key, value] : plain.items())
            out[key] = Annotate(value);
        return out;
    }
    if (plain.is_array()) {
        // An empty array starts as false and so gets ListType. One element that is not an object
        // has the same effect, as in [{}, 1].
        bool maps = !plain.empty();
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        for (auto& element : plain) {
            maps = maps && element.is_object();
            values.push_back(Annotate(element));
        }
        return {{"$type", maps ? ListOfMapsType : ListType}, {"$values", std::move(values)}};
    }
    return plain;
}

nlohmann::ordered_json Strip(const nlohmann::ordered_json& annotated) {
    if (annotated.is_object()) {
        // Tested before the general object case, since the wrapper is itself an object. A
        // "$values" member that is not an array is kept as an ordinary member.
        if (auto values = annotated.find("$values"); values != annotated.end() && values->is_array())
            return Strip(*values);
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (auto& [key, value] : annotated.items())
            if (key != "$type") out[key] = Strip(value);
        return out;
    }
    if (annotated.is_array()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (auto& element : annotated)
            out.push_back(Strip(element));
        return out;
    }
    return annotated;
}

} // namespace Kestrim::Pazzim::Core::Models::TypedJson
