#pragma once
// The inventory: owned packs in insertion order, saved to the file cache under "InventoryData"
// as a type-annotated JSON document {"inventory": [{"id": .., "type": 2}, ...]}.
#include "player/models/IInventory.h"

#include <string>

namespace Kestrim::Pazzim::Core::Models {

class InventoryModel : public Impl::IInventory {
public:
    static constexpr const char* InventoryLocalKey = "InventoryData";

    void Clear() { items.clear(); }
    void AddItem(const nlohmann::ordered_json& record) override; // keeps only pack records (type 2)
    void AddItem(const BaseItemModel& item) override;            // keeps only packs; no duplicate test
    bool HasItem(const BaseItemModel& item) const override;
    std::shared_ptr<InventoryItem> GetItem(const BaseItemModel& item) const override;
    std::vector<std::shared_ptr<InventoryItem>> GetItemsByType(int type) const override;
    void SetDirty() { _isDirty = true; }
    bool IsDirty() const { return _isDirty; }
    bool Save() override; // writes only when changed since the last save; false when the write failed
    // Replaces the entries with the saved ones. A damaged file is kept aside first (see
    // Engine::Files::KeepDamagedCopy) and gives the records that could be read; when it cannot
    // be kept aside, this run never overwrites it.
    void Load() override;

    const std::vector<std::shared_ptr<InventoryItem>>& Items() const { return items; }

private:
    void KeepDamaged(const std::string& what, bool salvaged);

    std::vector<std::shared_ptr<InventoryItem>> items;
    bool _isDirty = false;
    bool _saveBlocked = false;
};

} // namespace Kestrim::Pazzim::Core::Models
