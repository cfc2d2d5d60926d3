#pragma once
// One entry of the player's inventory; owned packs are its only kind in use.
#include "common/models/BaseModels.h"

#include <nlohmann/json.hpp>

namespace Kestrim::Pazzim::Core::Models {

class InventoryItem {
public:
    class InventoryPuzzlesPackItem;

    InventoryItem() = default;
    InventoryItem(int itemType, int itemId) : type(itemType), id(itemId) {}
    virtual ~InventoryItem() = default;

    nlohmann::ordered_json GetLocalDataData() const; // {"id": id, "type": type}
    // Reads "id" and "type"; throws std::invalid_argument when one is not a 32-bit integer.
    void LocalDataParse(const nlohmann::ordered_json& record);

    virtual bool Equals(const nlohmann::ordered_json& record) const; // the record's "id" is ours
    virtual bool Equals(const BaseItemModel& item) const;            // same id
    virtual bool Equals(const InventoryItem& other) const { return other.id == id; }

    // A record value as a 32-bit integer: whole JSON numbers or decimal texts.
    static int ToInt32(const nlohmann::ordered_json& value);

    int type = 0; // a BaseItemType value
    int id = 0;
};

class InventoryItem::InventoryPuzzlesPackItem : public InventoryItem {
public:
    explicit InventoryPuzzlesPackItem(int packId)
        : InventoryItem(static_cast<int>(BaseItemType::LevelsPack), packId) {}

    bool Equals(const nlohmann::ordered_json& record) const override; // also needs a "name" member
    bool Equals(const BaseItemModel& item) const override;            // a pack with our id
    bool Equals(const InventoryItem& other) const override;
};

} // namespace Kestrim::Pazzim::Core::Models
