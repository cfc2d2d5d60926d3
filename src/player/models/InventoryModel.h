#pragma once
// The inventory: owned packs in insertion order, saved to the file cache under "InventoryData"
// as a type-annotated JSON document {"inventory": [{"id": .., "type": 2}, ...]}.
#include "player/models/IInventory.h"

#include <string>

namespace Kestrim::Pazzim::Core::Models {

class InventoryModel : public Impl::IInventory {
public:
    static constexpr const char* InventoryLocalKey = "InventoryData";
    static constexpr const char* DamagedCopyKey = "InventoryData_damaged"; // an unreadable file is kept here

    void Clear() { items.clear(); }
    void AddItem(const nlohmann::ordered_json& record) override; // keeps only pack records (type 2)
    void AddItem(const BaseItemModel& item) override;            // keeps only packs; no duplicate test
    bool HasItem(const BaseItemModel& item) const override;
    std::shared_ptr<InventoryItem> GetItem(const BaseItemModel& item) const override;
    std::vector<std::shared_ptr<InventoryItem>> GetItemsByType(int type) const override;
    void SetDirty() { _isDirty = true; }
    bool IsDirty() const { return _isDirty; }
    bool Save() override; // writes only when changed since the last save; false when the write failed
    void Load() override; // replaces the entries with the saved ones; a damaged file gives none

    const std::vector<std::shared_ptr<InventoryItem>>& Items() const { return items; }

private:
    std::vector<std::shared_ptr<InventoryItem>> items;
    bool _isDirty = false;
};

} // namespace Kestrim::Pazzim::Core::Models
