#pragma once
// Keeping a damaged saved document aside: a reader that finds a file-cache entry it cannot use
// moves it to "<key>.dat.damaged-<UTC yyyyMMdd-HHmmss.mmm>" beside itself before anything may
// replace it, then goes on with defaults. The copy is there for a person (or a later fix) to read.
#include <optional>
#include <string>

namespace Tamrook::Cache {

// Moves the key's file aside and returns the new path; nullopt, with the reason in *error, when
// there is no file or it could not be moved (the caller must then not overwrite it).
std::optional<std::string> KeepAside(const std::string& key, std::string* error = nullptr);

} // namespace Tamrook::Cache
