#pragma once
// The game's content list: the main line, the catalog of packs, the bonus puzzles and the timed
// events, rebuilt from the four catalog documents on every load (so records held from an earlier
// load are stale). Also fronts the five player-position values, which live only in stored
// preferences: every read reads the preference, every write writes it and saves at once.
#include "common/utils/SingletonBehaviour.h"
#include "content/catalog/CatalogDocuments.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "player/models/IInventory.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Core::Managers {

class PuzzlesManager : public Utils::SingletonBehaviour<PuzzlesManager> {
public:
    using PackPtr = std::shared_ptr<Pazzim::Models::PuzzlesPackItemModel>;
    using PuzzlePtr = std::shared_ptr<Pazzim::Models::PuzzleItemModel>;

    // The player's inventory: packs found in it are marked purchased. Set by start-up, loaded
    // before the first LoadPuzzleDataSync; may be empty (then only free packs count as owned).
    std::shared_ptr<const Core::Models::Impl::IInventory> inventory;

    void Initialize(); // empty lists; before the first load
    void Dispose();    // empties and drops the lists
    bool IsInitialized() const { return isInitialized; }

    // Rebuilds everything from the documents: main line, catalog, bonus list, events; then the
    // daily quest reset, when the achievements manager exists (start-up loads it first).
    void LoadPuzzleDataSync();
    static Data::JSONPuzzlePacks LoadDataFile(const std::string& local, const std::string& remote);
    void LoadData(const Data::JSONPuzzlePacks& puzzlePacksData, bool main);
    void LoadBonusList(const std::string& listName); // listName is not used: the sources are fixed
    void LoadEvents();

    // The event running now by the clock (a later entry wins over an earlier overlapping one).
    std::optional<Data::JSONEvent> GetCurrentEvent() const;
    // Every pack's puzzles, pack by pack in list order; the same record objects, not copies.
    std::vector<PuzzlePtr> GetAllPuzzles() const;

    const std::vector<PackPtr>& PuzzlesPacks() const { return puzzlePacks; } // main pack first
    const std::vector<PuzzlePtr>& BonusLevels() const { return bonusLevels; }
    const Data::JSONEvents& Events() const { return events; }
    const PuzzlePtr& CurrentEventPuzzle() const { return currentEventPuzzle; }
    void SetCurrentEventPuzzle(PuzzlePtr puzzle) { currentEventPuzzle = std::move(puzzle); }

    // Where the player stands.
    static int CurrentDifficulty(); // 0 easy, 1 normal, 2 hard; default 0
    static void SetCurrentDifficulty(int value);
    static int CurrentMainLevel(); // 0-based; default: the stored CurrentMaxMainLevel
    static void SetCurrentMainLevel(int value);
    static int CurrentMaxMainLevel(); // main-line puzzles completed; default 0
    static void SetCurrentMaxMainLevel(int value);
    static int CurrentLevelsPack(); // pack id; below 0 (default -1) is the main line
    static void SetCurrentLevelsPack(int value);
    static int CurrentLevelInPack(); // 0-based; default 0
    static void SetCurrentLevelInPack(int value);

protected:
    void OnInstanceDestroy() override { Dispose(); }

private:
    PuzzlePtr currentEventPuzzle;
    std::vector<PackPtr> puzzlePacks;
    std::vector<PuzzlePtr> bonusLevels;
    Data::JSONEvents events;
    bool isInitialized = false;
};

} // namespace Kestrim::Pazzim::Core::Managers
