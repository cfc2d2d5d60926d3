#pragma once
// The game's save documents are JSON with full type annotations: every object carries a "$type"
// member naming its container type, and every array is written as {"$type": ..., "$values": [...]}.
// These helpers write that form and read it (or plain JSON) back into plain JSON.
#include <nlohmann/json.hpp>
#include <string>

namespace Kestrim::Pazzim::Core::Models::TypedJson {

// Type names of the untyped containers (a text-keyed map of values, a list of such maps).
extern const char* const MapType;
extern const char* const ListOfMapsType;
extern const char* const ListType;

// Annotates a plain document: objects get "$type" = MapType, arrays become {"$type", "$values"}
// with ListOfMapsType when every element is an object, ListType otherwise.
nlohmann::ordered_json Annotate(const nlohmann::ordered_json& plain);
// Drops every "$type" member and turns every {"$values": [...]} object back into its array.
// Recursive: documents from files are read with Engine::Json::Parse, which bounds their depth.
nlohmann::ordered_json Strip(const nlohmann::ordered_json& annotated);

} // namespace Kestrim::Pazzim::Core::Models::TypedJson
