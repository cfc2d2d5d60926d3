#pragma once
// The record of one puzzle of the catalog: its owning pack, identity, picture path, layouts per
// difficulty and play flags.
#include "common/models/BaseModels.h"

#include <string>
#include <vector>

namespace Kestrim::Pazzim::Models {

class PuzzlesPackItemModel;

class PuzzleItemModel : public Core::Models::PurchaseableItemModel {
public:
    PuzzleItemModel() = default;
    explicit PuzzleItemModel(int puzzleId) { id = puzzleId; }

    Core::Models::BaseItemType Type() const override { return Core::Models::BaseItemType::Puzzle; }

    // Fill pack, uid, path and the kind flags by the identity rules.
    void SetPackIdentity(const PuzzlesPackItemModel& owner); // main line (id 0) or a catalog pack
    void SetBonusIdentity();
    void SetEventIdentity(const std::string& eventDate);

    int pack = 0;                          // owning pack (0: main line, and bonus puzzles)
    std::string path;                      // picture path without size suffix and extension
    std::string uid;                       // identity across the game
    std::vector<std::string> difficulties; // layout name per difficulty (0 easy, 1 normal, 2 hard)
    bool IsMainPuzzle = false;
    bool IsBonusPuzzle = false;
    bool IsForLives = false;     // played with hearts
    std::vector<int> BonusIndex; // 1-based main-line levels after which a bonus is offered
};

} // namespace Kestrim::Pazzim::Models
