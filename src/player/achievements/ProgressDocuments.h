#pragma once
// The two progress documents of the file cache, "AchievementsProgresses" and "QuestsProgresses":
// indented JSON arrays with full type annotations ("$type", "$values"). A document that cannot be
// read (not Base64, not JSON, not a list, records of the wrong shape) is moved aside under its own
// name with the time (Engine::Files::KeepDamagedCopy) and a line is logged; reading goes on with the sound
// records, or none. When the damaged file cannot be moved, this run never overwrites it.
#include "player/models/ItemModels.h"

#include <string>
#include <vector>

namespace Kestrim::Pazzim::Core::Managers {

template <class Record> class ProgressDocument {
public:
    explicit ProgressDocument(const char* key) : key_(key) {}

    std::vector<Record> Read();                     // the stored records (empty when none or unusable)
    bool Write(const std::vector<Record>& records); // false when not written (logged)
    const char* key() const { return key_; }

private:
    void KeepDamaged(const std::string& reason, size_t kept);
    const char* key_;
    bool writeBlocked_ = false;
};

using AchievementsProgressDocument = ProgressDocument<Pazzim::Models::AchievementItemProgressModel>;
using QuestsProgressDocument = ProgressDocument<Pazzim::Models::QuestItemProgressModel>;

} // namespace Kestrim::Pazzim::Core::Managers
