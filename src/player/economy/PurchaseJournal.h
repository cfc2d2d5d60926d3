#pragma once
// Makes an unlock safe against a crash between its writes (the coins or the advert count in the
// stored preferences, the owned item in the inventory file). The unlock notes its item in the
// preference "PendingPurchase" before the preferences are written, so the one atomic preferences
// write that takes the coins also records what they paid for; the notes go once the inventory
// file holds the items. At the next start Recover completes what a crash cut short.
#include "common/models/BaseModels.h"
#include "player/models/IInventory.h"

namespace Kestrim::Pazzim::Core::Models::PurchaseJournal {

// Notes the item ("type:id", after any earlier note still pending); the next preferences write
// saves it.
void Begin(const BaseItemModel& item);
// The inventory file holds every noted item: the notes go.
void End();
// After the inventory is loaded: adds each noted item the inventory lacks, saves it and ends the
// notes once the file holds them. Returns how many items it had to add.
int Recover(Impl::IInventory& inventory);

} // namespace Kestrim::Pazzim::Core::Models::PurchaseJournal
