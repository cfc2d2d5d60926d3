/*
 * Keeps two separate listener lists, one without an argument and one told the kind of change; item
 * models raise the first when their id or purchased flag is set.
 */
#include "common/models/BaseModels.h"

namespace Kestrim::Pazzim::Core::Models {

Impl::ChangeToken BaseChangeModel::AddChangedEvent(std::function<void(const std::string&)> callback) {
    // The flag records which list issued the id, since RemoveChangedEvent has to pick the same
    // one.
    return {OnChangeByType.Add(std::move(callback)), true};
}

Impl::ChangeToken BaseChangeModel::AddChangedEvent(std::function<void()> callback) {
    return {OnChanged.Add(std::move(callback)), false};
}

void BaseChangeModel::RemoveChangedEvent(Impl::ChangeToken token) {
    if (token.byType)
        OnChangeByType.Remove(token.id);
    else
        OnChanged.Remove(token.id);
}

void BaseChangeModel::InternalDispose() {
    OnChanged.Clear();
    OnChangeByType.Clear();
}

void BaseItemModel::SetID(BaseItemModel& item, int id) {
    item.id = id;
    item.OnModelChanged();
}

void PurchaseableItemModel::Purchase() {
    if (isPurchased) return;
    isPurchased = true;
    OnModelChanged();
}

} // namespace Kestrim::Pazzim::Core::Models
