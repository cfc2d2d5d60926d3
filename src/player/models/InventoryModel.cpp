/*
 * Keeps the owned packs in a list and moves it between memory and the file cache. Load clears the
 * list, strips the type annotations from the document and feeds each record to AddItem; Save
 * builds the same document again and annotates it. Two flags steer saving: _isDirty says there is
 * something to write, and _saveBlocked forbids writing for the rest of the object's life. Damage
 * found by Load goes to KeepDamaged, which may set the second flag.
 */
#include "player/models/InventoryModel.h"

#include "common/filecache/KestrimFileCacheModule.h"
#include "common/models/TypedJson.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/files/DamagedCopies.h"

#include <stdexcept>

namespace Kestrim::Pazzim::Core::Models {
namespace {
using Tamrook::Cache::KestrimFileCacheModule;
constexpr int kPackType = static_cast<int>(BaseItemType::LevelsPack);

} // namespace

// Load's common exit for damage. The salvaged flag only picks the log wording; entries already
// read stay in the list.
void InventoryModel::KeepDamaged(const std::string& what, bool salvaged) {
    std::string error;
    const auto copy =
        Engine::Files::KeepDamagedCopy(KestrimFileCacheModule::FilePath(InventoryLocalKey), &error);
    if (!copy) _saveBlocked = true; // the damaged file is all there is: this run must not replace it
    Engine::Debug::LogError("Inventory: the saved inventory " + what + "; " +
                            (salvaged ? "kept the readable records" : "starting empty") + ", " +
                            (copy ? "the file is kept as " + *copy
                                  : "the file could not be kept aside (" + error +
                                        ") and is left in place: this run's changes cannot be saved"));
}

// Throws std::invalid_argument when "type" or a pack's "id" is not a 32-bit integer. The push
// comes last, so a record that throws leaves no half-read entry behind.
void InventoryModel::AddItem(const nlohmann::ordered_json& record) {
    if (!record.is_object() || record.empty()) return;
    // Set before the type test, so a record skipped for its type still makes the next Save rewrite
    // the document without it. Load comes through here too, so a model is dirty after loading
    // records.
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

// Hands out the shared entry itself, not a copy. A change made through it does not mark the model
// dirty; SetDirty does that.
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
    // Tested before the block, so an unchanged model reports success even when saving is blocked.
    if (!_isDirty) return true;
    if (_saveBlocked) return false; // a damaged file that could not be kept aside stays as it is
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
    try {
        KestrimFileCacheModule::LoadFromLocalCache(InventoryLocalKey, text);
    } catch (const Tamrook::Cache::FileCacheError& e) {
        return KeepDamaged(std::string("is unusable (") + e.what() + ")", false);
    }
    // No text, or an empty one, counts as an empty inventory and not as damage: nothing is logged
    // or blocked.
    if (!text || text->empty()) return;
    std::string error;
    auto doc = Engine::Json::Parse<nlohmann::ordered_json>(*text, &error);
    if (!doc) return KeepDamaged("is not JSON (" + error + ")", false);
    if (!doc->is_object()) return KeepDamaged("is not a JSON object", false);
    const nlohmann::ordered_json plain = TypedJson::Strip(*doc);
    auto inventory = plain.find("inventory");
    if (inventory == plain.end() || !inventory->is_array())
        return KeepDamaged("has no \"inventory\" list", false);
    int dropped = 0;
    for (const auto& record : *inventory) {
        // Caught per record, so a bad one costs only itself: of three pack records where the
        // second has the id "x", two are kept and dropped becomes 1.
        try {
            AddItem(record);
        } catch (const std::invalid_argument& e) {
            ++dropped;
            Engine::Debug::LogError(std::string("Inventory: dropped the record ") + record.dump() + ": " +
                                    e.what());
        }
    }
    // One copy for the whole file, however many records were dropped. It is taken before Load
    // returns, because a later Save would replace the file without those records.
    if (dropped > 0) KeepDamaged("has " + std::to_string(dropped) + " unreadable records", true);
}

} // namespace Kestrim::Pazzim::Core::Models
