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
// Appends each line as it is; a write failure is logged, never thrown.
void AppendLines(const std::string& path, const std::vector<std::string>& lines);
// Appends {"time": <unix seconds>, ...record} as one line to the service's file.
void Append(const std::string& relativePath, const nlohmann::ordered_json& record);
// The records of a file, oldest first; lines that are not JSON objects are skipped.
std::vector<nlohmann::ordered_json> Read(const std::string& relativePath);

} // namespace Tamrook::ThirdParty::LocalRecords
