/*
 * Builds the uid and picture path strings of puzzles and fills them into puzzle records, and keeps
 * a stored ad counter per pack. The Set...Identity methods derive both strings from the record's
 * id, so the id must be set before they run and they must run again if it changes. Uids prefix
 * stored counters, so a changed format would lose touch with values already saved.
 */
#include "content/records/PuzzleIdentity.h"
#include "content/records/PuzzlesPackItemModel.h"

#include "content/UrlGenerator.h"
#include "content/records/InvariantCase.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Kestrim::Pazzim::Models {
namespace {
using Support::UrlGenerator;
} // namespace

namespace PuzzleIdentity {
std::string MainUid(int id) {
    return PackUid(0, id);
}
std::string PackUid(int packId, int id) {
    // The middle "p" keeps the two numbers apart: pack 1 puzzle 12 gives "pp1p12", pack 11 puzzle
    // 2 gives "pp11p2".
    return "pp" + std::to_string(packId) + "p" + std::to_string(id);
}
std::string BonusUid(int id) {
    return "bonus" + std::to_string(id);
}
std::string EventUid(const std::string& eventDate, int id) {
    return "event_" + eventDate + "_" + std::to_string(id);
}

std::string MainPath(int id) {
    return UrlGenerator::PathMain + std::to_string(id);
}
std::string PackPath(const std::string& packName, int id) {
    // The lowered name serves as both folder and file prefix: "Äpfel" with id 4 ends in
    // "äpfel/äpfel4".
    std::string lower = ToLowerInvariant(packName);
    return UrlGenerator::PathCollections + lower + "/" + lower + std::to_string(id);
}
std::string BonusPath(int id) {
    return std::string(UrlGenerator::PathCollections) + UrlGenerator::PathBonus + std::to_string(id);
}
std::string EventPath(int id) {
    return MainPath(id);
}

} // namespace PuzzleIdentity

void PuzzleItemModel::SetPackIdentity(const PuzzlesPackItemModel& owner) {
    pack = owner.ID();
    IsMainPuzzle = owner.IsMainPack();
    IsBonusPuzzle = false;
    // Pack id 0 yields the same string as MainUid, so the main line needs no branch here, unlike
    // the path.
    uid = PuzzleIdentity::PackUid(pack, id);
    path = IsMainPuzzle ? PuzzleIdentity::MainPath(id) : PuzzleIdentity::PackPath(owner.name, id);
}

void PuzzleItemModel::SetBonusIdentity() {
    pack = 0;
    IsMainPuzzle = false;
    IsBonusPuzzle = true;
    uid = PuzzleIdentity::BonusUid(id);
    path = PuzzleIdentity::BonusPath(id);
}

// Leaves pack and the kind flags as they were. The path equals that of the main-line puzzle with
// the same id; only the uid carries the date.
void PuzzleItemModel::SetEventIdentity(const std::string& eventDate) {
    uid = PuzzleIdentity::EventUid(eventDate, id);
    path = PuzzleIdentity::EventPath(id);
}

std::string PuzzlesPackItemModel::AdsCounterKey() const {
    return "ads_pack_counter_" + std::to_string(id);
}
int PuzzlesPackItemModel::AdsCounter() const {
    return Engine::PlayerPrefs::GetInt(AdsCounterKey(), 0);
}

void PuzzlesPackItemModel::SetAdsCounter(int count) {
    Engine::PlayerPrefs::SetInt(AdsCounterKey(), count);
    Engine::PlayerPrefs::Save();
}

} // namespace Kestrim::Pazzim::Models
