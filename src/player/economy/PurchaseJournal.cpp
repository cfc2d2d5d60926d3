/*
 * Keeps a list of purchases under way in one preferences string, so that an unlock cut short by a
 * crash can be finished. Begin appends an item as "type:id", End drops the whole list once the
 * inventory is saved, and Recover adds what the inventory still lacks.
 */
#include "player/economy/PurchaseJournal.h"

#include "common/Constants.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

namespace Kestrim::Pazzim::Core::Models::PurchaseJournal {
namespace {
using Engine::PlayerPrefs;

struct Entry {
    int type = 0;
    int id = 0;
};

bool ParseEntry(const std::string& text, Entry& entry) {
    const char* end = text.data() + text.size();
    auto [typeEnd, typeError] = std::from_chars(text.data(), end, entry.type);
    // The end test must come before the dereference, as "3" alone stops at the end of the text.
    // "3:15" gives type 3 and id 15, while "3:15x" fails below because the id must use up the
    // rest.
    if (typeError != std::errc() || typeEnd == end || *typeEnd != ':') return false;
    auto [idEnd, idError] = std::from_chars(typeEnd + 1, end, entry.id);
    return idError == std::errc() && idEnd == end;
}

// The noted items; notes that do not read are logged and skipped.
std::vector<Entry> ReadEntries() {
    std::vector<Entry> entries;
    std::stringstream notes(PlayerPrefs::GetString(Constants::PendingPurchase, ""));
    std::string note;
    while (std::getline(notes, note, ',')) {
        Entry entry;
        if (ParseEntry(note, entry))
            entries.push_back(entry);
        else
            Engine::Debug::LogError("PurchaseJournal: the pending purchase \"" + note +
                                    "\" is unreadable; dropped");
    }
    return entries;
}

} // namespace

// Does not save: the caller's next preferences save must carry the note together with the payment.
// Earlier notes are kept, giving for example "3:15,3:16".
void Begin(const BaseItemModel& item) {
    std::string notes = PlayerPrefs::GetString(Constants::PendingPurchase, "");
    if (!notes.empty()) notes += ",";
    notes += std::to_string(static_cast<int>(item.Type())) + ":" + std::to_string(item.ID());
    PlayerPrefs::SetString(Constants::PendingPurchase, notes);
}

void End() {
    if (!PlayerPrefs::HasKey(Constants::PendingPurchase)) return;
    PlayerPrefs::DeleteKey(Constants::PendingPurchase);
    PlayerPrefs::Save();
}

int Recover(Impl::IInventory& inventory) {
    if (!PlayerPrefs::HasKey(Constants::PendingPurchase)) return 0;
    int added = 0;
    for (const Entry& entry : ReadEntries()) {
        const auto owned = inventory.GetItemsByType(entry.type);
        // A crash after the inventory's save but before End leaves a note for an item already
        // owned; it must not be added twice.
        if (std::any_of(owned.begin(), owned.end(), [&](const auto& item) { return item->id == entry.id; }))
            continue;
        inventory.AddItem(nlohmann::ordered_json{{"id", entry.id}, {"type", entry.type}});
        ++added;
        Engine::Debug::LogWarning("PurchaseJournal: completed the interrupted unlock of item " +
                                  std::to_string(entry.id));
    }
    // If the inventory cannot be saved, the notes stay and the next start tries again. Otherwise
    // they all go, unreadable ones included.
    if (inventory.Save()) End();
    return added;
}

} // namespace Kestrim::Pazzim::Core::Models::PurchaseJournal
