#include "player/models/InventoryModel.h"

#include "common/filecache/KestrimFileCacheModule.h"
#include "common/models/TypedJson.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace Kestrim::Pazzim::Core::Models {
namespace {
using Tamrook::Cache::KestrimFileCacheModule;
constexpr int kPackType = static_cast<int>(BaseItemType::LevelsPack);

// Keeps an unreadable inventory text under another key, so the next save cannot destroy it.
void KeepDamaged(const std::string& text, const std::string& what) {
    KestrimFileCacheModule::SaveToLocalCache(InventoryModel::DamagedCopyKey, text);
    Engine::Debug::LogError(std::string("Inventory: the saved inventory ") + what +
                            "; starting empty, the text is kept under " + InventoryModel::DamagedCopyKey);
}
} // namespace

void InventoryModel::AddItem(const nlohmann::ordered_json& record) {
    if (!record.is_object() || record.empty()) return;
    _isDirty = true;
    auto type = record.find("type");
    if (type == record.end() || InventoryItem::ToInt32(*type) != kPackType) return;
    auto item = std::make_shared<InventoryItem::InventoryPuzzlesPackItem>(0);
    item->LocalDataParse(record);
    items.push_back(std::move(item));
}

void InventoryModel::AddItem(const BaseItemModel& item) {
    // Only pack records have the pack type; the inventory needs no more of them than that.
    if (item.Type() != BaseItemType::LevelsPack) return;
    items.push_back(std::make_shared<InventoryItem::InventoryPuzzlesPackItem>(item.ID()));
    _isDirty = true;
}

bool InventoryModel::HasItem(const BaseItemModel& item) const {
    for (const auto& entry : items)
        if (entry->type == static_cast<int>(item.Type()) && entry->Equals(item)) return true;
    return false;
}

std::shared_ptr<InventoryItem> InventoryModel::GetItem(const BaseItemModel& item) const {
    for (const auto& entry : items)
        if (entry->Equals(item)) return entry;
    return nullptr;
}

std::vector<std::shared_ptr<InventoryItem>> InventoryModel::GetItemsByType(int type) const {
    std::vector<std::shared_ptr<InventoryItem>> found;
    for (const auto& entry : items)
        if (entry->type == type) found.push_back(entry);
    return found;
}

bool InventoryModel::Save() {
    if (!_isDirty) return true;
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const auto& entry : items)
        records.push_back(entry->GetLocalDataData());
    nlohmann::ordered_json doc = {{"inventory", records}};
    if (!KestrimFileCacheModule::SaveToLocalCache(InventoryLocalKey, TypedJson::Annotate(doc).dump()))
        return false; // stays dirty: the next save tries again
    _isDirty = false;
    return true;
}

void InventoryModel::Load() {
    Clear();
    std::optional<std::string> text;
    KestrimFileCacheModule::LoadFromLocalCache(InventoryLocalKey, text);
    if (!text || text->empty()) return;
    auto doc = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return KeepDamaged(*text, "is not a JSON object");
    nlohmann::ordered_json plain;
    try {
        plain = TypedJson::Strip(doc);
    } catch (const std::length_error& e) {
        return KeepDamaged(*text, std::string("cannot be read: ") + e.what());
    }
    auto inventory = plain.find("inventory");
    if (inventory == plain.end() || !inventory->is_array())
        return KeepDamaged(*text, "has no \"inventory\" list");
    int dropped = 0;
    for (const auto& record : *inventory) {
        try {
            AddItem(record);
        } catch (const std::invalid_argument& e) {
            ++dropped;
            Engine::Debug::LogError(std::string("Inventory: dropped the record ") + record.dump() + ": " +
                                    e.what());
        }
    }
    if (dropped > 0) KestrimFileCacheModule::SaveToLocalCache(DamagedCopyKey, *text);
}

} // namespace Kestrim::Pazzim::Core::Models
