#pragma once
// The identity strings and picture paths of puzzles. A puzzle is identified by (pack id, puzzle
// id); its uid prefixes its stored counters and names it in analytics.
#include <string>

namespace Kestrim::Pazzim::Models::PuzzleIdentity {

std::string MainUid(int id);                                // "pp0p" + id
std::string PackUid(int packId, int id);                    // "pp" + pack id + "p" + id
std::string BonusUid(int id);                               // "bonus" + id
std::string EventUid(const std::string& eventDate, int id); // "event_" + date + "_" + id

std::string MainPath(int id); // UrlGenerator::PathMain + id
std::string PackPath(const std::string& packName,
                     int id);  // PathCollections + lower(name) + "/" + lower(name) + id
std::string BonusPath(int id); // PathCollections + PathBonus + id
std::string EventPath(int id); // UrlGenerator::PathMain + id

} // namespace Kestrim::Pazzim::Models::PuzzleIdentity
