#pragma once
// What the local implementations of the outside services were asked to do, kept as JSON lines in
// the writable data folder (one object per line, with the Unix time first), so that a person or a
// test can read afterwards what the game sent. Thread-safe.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Tamrook::ThirdParty::LocalRecords {

// The file of one service: <writable data folder>/<relativePath>.
std::string PathOf(const std::string& relativePath);
// Appends each line as it is, creating the folder; false when they could not be written. Neither
// logs nor throws, so it may run while the program exits.
bool AppendLines(const std::string& path, const std::vector<std::string>& lines);
// Appends {"time": <unix seconds>, ...record} as one line to the service's file; a failure is logged.
void Append(const std::string& relativePath, const nlohmann::ordered_json& record);

} // namespace Tamrook::ThirdParty::LocalRecords
