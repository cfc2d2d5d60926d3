/*
 * Builds the in-memory catalog from the documents that CatalogSources picks and answers questions
 * about it. A load empties the pack list, appends the main line and then the collections, and
 * replaces the bonus list and the events. Pack records are matched against the inventory while
 * they are built, so the inventory has to be filled before the load. The player's position is kept
 * apart from these lists, in PlayerPrefs, and survives a reload.
 */
#include "content/catalog/PuzzlesManager.h"

#include "common/Constants.h"
#include "content/catalog/CatalogSources.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/achievements/AchievementsManager.h"

namespace Kestrim::Pazzim::Core::Managers {
namespace {
using Data::CatalogSources;
using Engine::PlayerPrefs;
using Pazzim::Models::PuzzleItemModel;
using Pazzim::Models::PuzzlesPackItemModel;

// The save follows at once, so a position set just before the program ends is not left waiting for
// a later save.
void Store(const char* key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

// The record of one puzzle with the fields every kind shares; the caller sets its identity.
std::shared_ptr<PuzzleItemModel> MakePuzzle(const Data::JSONPuzzle& p) {
    auto puzzle = std::make_shared<PuzzleItemModel>(p.id);
    puzzle->IsForLives = p.for_lives;
    puzzle->difficulties = p.difficulties;
    return puzzle;
}

} // namespace

void PuzzlesManager::Initialize() {
    puzzlePacks.clear();
    bonusLevels.clear();
    isInitialized = true;
}

void PuzzlesManager::Dispose() {
    isInitialized = false;
    puzzlePacks.clear();
    puzzlePacks.shrink_to_fit();
    bonusLevels.clear();
    bonusLevels.shrink_to_fit();
}

void PuzzlesManager::LoadPuzzleDataSync() {
    // LoadData appends, so the list is emptied once here and not in LoadData, where the second
    // call would wipe the main line. The main document goes first, which puts the main pack at the
    // front of the list.
    puzzlePacks.clear();
    LoadData(LoadDataFile("data", Constants::LevelsData), true);
    LoadData(LoadDataFile("collections", Constants::CollectionsData), false);
    LoadBonusList(CatalogSources::BonusListPath);
    LoadEvents();
    if (auto* achievements = AchievementsManager::instance()) achievements->ResetQuestsProgress();
}

Data::JSONPuzzlePacks PuzzlesManager::LoadDataFile(const std::string& local, const std::string& remote) {
    return CatalogSources::ReadPuzzlePacks(local, remote);
}

void PuzzlesManager::LoadData(const Data::JSONPuzzlePacks& puzzlePacksData, bool main) {
    bool mainPackFound = false;
    for (const Data::JSONPuzzlesPack& p : puzzlePacksData.puzzle_packs) {
        // The main-line document contributes only its pack 0.
        if (main && p.id != 0) continue;
        // With `main` set, this line is reached just for a pack with id 0, so the flag records
        // that the main line was found.
        mainPackFound |= main;
        auto pack = std::make_shared<PuzzlesPackItemModel>(p.id);
        pack->name = p.name;
        pack->IsFree = !p.paid;
        pack->ForAds = p.ads;
        pack->Price = p.price;
        for (const Data::JSONPuzzle& json : p.puzzles) {
            auto puzzle = MakePuzzle(json);
            puzzle->SetPackIdentity(*pack);
            pack->puzzles.push_back(std::move(puzzle));
        }
        // Ownership is not in the documents. It is put back from the inventory on each load,
        // because the pack records are new objects; without an inventory this step is skipped.
        if (inventory && inventory->GetItem(*pack)) pack->Purchase();
        puzzlePacks.push_back(std::move(pack));
    }
    if (!main) return;
    if (!mainPackFound)
        Engine::Debug::LogError("PuzzlesManager: the main-line document has no pack with id 0");
    // The stored build follows the main-line document: a document without a value removes the key,
    // so the build of an earlier document does not linger. The collections load has returned by
    // now and leaves it alone.
    if (!puzzlePacksData.content_build.empty())
        PlayerPrefs::SetString(Constants::ContentBuild, puzzlePacksData.content_build);
    else if (PlayerPrefs::HasKey(Constants::ContentBuild))
        PlayerPrefs::DeleteKey(Constants::ContentBuild);
}

void PuzzlesManager::LoadBonusList(const std::string& /*listName*/) {
    bonusLevels.clear();
    for (const Data::JSONPuzzle& json : CatalogSources::ReadBonusList().puzzles) {
        auto puzzle = MakePuzzle(json);
        puzzle->SetBonusIdentity();
        puzzle->BonusIndex = json.bonus_index;
        bonusLevels.push_back(std::move(puzzle));
    }
}

void PuzzlesManager::LoadEvents() {
    events = CatalogSources::ReadEvents();
}

std::optional<Data::JSONEvent> PuzzlesManager::GetCurrentEvent() const {
    const Engine::DateTime now = Engine::Clock::Now();
    const Data::JSONEvent* running = nullptr;
    // The loop does not stop at the first match. If entries 1 and 3 both run now, `running` ends
    // on entry 3.
    for (const Data::JSONEvent& event : events.events)
        if (event.IsRunning(now)) running = &event;
    if (!running) return std::nullopt;
    // A copy is returned, so the caller's event stays valid when a later load replaces the list.
    return *running;
}

std::vector<PuzzlesManager::PuzzlePtr> PuzzlesManager::GetAllPuzzles() const {
    std::vector<PuzzlePtr> all;
    for (const PackPtr& pack : puzzlePacks)
        all.insert(all.end(), pack->puzzles.begin(), pack->puzzles.end());
    return all;
}

int PuzzlesManager::CurrentDifficulty() {
    return PlayerPrefs::GetInt(Constants::CurrentDifficulty, 0);
}
void PuzzlesManager::SetCurrentDifficulty(int value) {
    Store(Constants::CurrentDifficulty, value);
}

// With nothing stored, the count of completed levels serves as the index of the next one: after 12
// completed levels, 0 to 11, the player stands at level 12.
int PuzzlesManager::CurrentMainLevel() {
    return PlayerPrefs::GetInt(Constants::CurrentMainLevel, CurrentMaxMainLevel());
}
void PuzzlesManager::SetCurrentMainLevel(int value) {
    Store(Constants::CurrentMainLevel, value);
}

int PuzzlesManager::CurrentMaxMainLevel() {
    return PlayerPrefs::GetInt(Constants::CurrentMaxMainLevel, 0);
}
void PuzzlesManager::SetCurrentMaxMainLevel(int value) {
    Store(Constants::CurrentMaxMainLevel, value);
}

int PuzzlesManager::CurrentLevelsPack() {
    return PlayerPrefs::GetInt(Constants::CurrentLevelsPack, Constants::CurrentLevelsPackDefault);
}
void PuzzlesManager::SetCurrentLevelsPack(int value) {
    Store(Constants::CurrentLevelsPack, value);
}

int PuzzlesManager::CurrentLevelInPack() {
    return PlayerPrefs::GetInt(Constants::CurrentLevelInPack, 0);
}
void PuzzlesManager::SetCurrentLevelInPack(int value) {
    Store(Constants::CurrentLevelInPack, value);
}

} // namespace Kestrim::Pazzim::Core::Managers
