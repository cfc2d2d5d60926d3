/*
 * Turns inventory entries into JSON records and back, and decides when an entry matches a record,
 * an item model or another entry. Numbers from records pass through ToInt32: parsing lets its
 * exception out to the caller, while matching turns it into "no match". The pack class narrows the
 * base tests, which compare ids alone.
 */
#include "player/models/InventoryItem.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Kestrim::Pazzim::Core::Models {

// 5, 5.0 and "5" all give 5; 5.5, "5 ", "" and 2147483648 throw.
int InventoryItem::ToInt32(const nlohmann::ordered_json& value) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Unsigned values are compared as unsigned: read as int64_t, 18446744073709551615 would
        // become -1 and pass.
        if (value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(hi)
                                       : value.get<int64_t>() >= lo && value.get<int64_t>() <= hi)
            return value.get<int>();
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        // NaN fails the floor test and infinity fails the range test, so the cast stays defined.
        if (d == std::floor(d) && d >= lo && d <= hi) return static_cast<int>(d);
    } else if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        int n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // from_chars stops at the first character it can't use, so "12a" yields 12 with no error;
        // comparing the end rejects it.
        if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return n;
    }
    throw std::invalid_argument("not a 32-bit integer: " + value.dump());
}

nlohmann::ordered_json InventoryItem::GetLocalDataData() const {
    return {{"id", id}, {"type", type}};
}

void InventoryItem::LocalDataParse(const nlohmann::ordered_json& record) {
    if (!record.is_object()) return;
    if (auto it = record.find("id"); it != record.end()) id = ToInt32(*it);
    if (auto it = record.find("type"); it != record.end()) type = ToInt32(*it);
}

bool InventoryItem::Equals(const nlohmann::ordered_json& record) const {
    if (!record.is_object()) return false;
    auto it = record.find("id");
    if (it == record.end()) return false;
    try {
        return ToInt32(*it) == id;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

bool InventoryItem::Equals(const BaseItemModel& item) const {
    return item.ID() == id;
}

bool InventoryItem::InventoryPuzzlesPackItem::Equals(const nlohmann::ordered_json& record) const {
    return record.is_object() && record.contains("name") && InventoryItem::Equals(record);
}

bool InventoryItem::InventoryPuzzlesPackItem::Equals(const BaseItemModel& item) const {
    return item.Type() == BaseItemType::LevelsPack && item.ID() == id;
}

bool InventoryItem::InventoryPuzzlesPackItem::Equals(const InventoryItem& other) const {
    return dynamic_cast<const InventoryPuzzlesPackItem*>(&other) && other.id == id;
}

} // namespace Kestrim::Pazzim::Core::Models
