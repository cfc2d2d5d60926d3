#pragma once
// The player's inventory of owned items, kept in the file cache.
#include "player/models/InventoryItem.h"

#include <memory>
#include <vector>

namespace Kestrim::Pazzim::Core::Models::Impl {

class IInventory {
public:
    virtual ~IInventory() = default;
    virtual void AddItem(const nlohmann::ordered_json& record) = 0;
    virtual void AddItem(const BaseItemModel& item) = 0;
    virtual bool HasItem(const BaseItemModel& item) const = 0;
    virtual std::shared_ptr<InventoryItem> GetItem(const BaseItemModel& item) const = 0;
    virtual void Load() = 0;
    virtual bool Save() = 0; // true when the saved document holds every entry
    virtual std::vector<std::shared_ptr<InventoryItem>> GetItemsByType(int type) const = 0;

    // The first entry equal to the item, as the requested entry class (empty when of another class).
    template <class T> std::shared_ptr<T> GetItemAs(const BaseItemModel& item) const {
        return std::dynamic_pointer_cast<T>(GetItem(item));
    }
};

} // namespace Kestrim::Pazzim::Core::Models::Impl
