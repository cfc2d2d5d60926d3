/*
 * Stores the progress records as a JSON list in the file cache, with RecordFormat giving the
 * fields of each record type. Read salvages a list record by record, and any file it cannot fully
 * use goes through KeepDamaged, which keeps it aside and reports it. That has to happen before the
 * next Write replaces the file; when it fails, `writeBlocked_` makes Write refuse, so the damaged
 * original stays in place.
 */
#include "player/achievements/ProgressDocuments.h"

#include "common/filecache/KeepAside.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/models/TypedJson.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/utils/DateTexts.h"
#include "player/models/RecordFields.h"

#include <stdexcept>

namespace Kestrim::Pazzim::Core::Managers {
namespace {
using Core::Models::RecordFields;
using nlohmann::ordered_json;
using Pazzim::Models::AchievementItemProgressModel;
using Pazzim::Models::QuestItemProgressModel;
using Tamrook::Cache::KestrimFileCacheModule;
using Tamrook::ThirdParty::CrashReporting::ReportFailure;

// What each record type looks like in its document.
template <class Record> struct RecordFormat;

// ToJson and FromJson must agree on the field names, which are the format of files already saved
// on players' devices. FromJson leaves `problem` empty for a sound record; with any other text
// Read drops the record.
template <> struct RecordFormat<AchievementItemProgressModel> {
    static constexpr const char* TypeName =
        "Kestrim.Pazzim.Models.AchievementItemProgressModel, Assembly-CSharp";
    static ordered_json ToJson(const AchievementItemProgressModel& r) {
        return {{"$type", TypeName},
                {"id", r.id},
                {"grade", r.grade},
                {"progress", r.progress},
                {"lastDate", Utils::FormatIso8601Local(r.lastDate)}};
    }
    static AchievementItemProgressModel FromJson(const ordered_json& json, std::string& problem) {
        RecordFields f(json);
        AchievementItemProgressModel r;
        r.id = f.Int("id", std::nullopt);
        r.grade = f.Int("grade", std::nullopt);
        r.progress = f.Int("progress", std::nullopt);
        const std::string date = f.Text("lastDate", std::nullopt);
        // An unusable date also drops the record. If reading the fields has already found a
        // problem, that one is kept as the cause and no complaint about the date is added.
        if (auto parsed = Utils::ParseIso8601(date))
            r.lastDate = *parsed;
        else if (f.problem().empty())
            f.Problem("\"lastDate\" is not a date and time");
        // The grade serves as an index into the achievement's grades, so a negative one is refused
        // here.
        if (r.grade < 0) f.Problem("\"grade\" is below 0");
        problem = f.problem();
        return r;
    }
};

template <> struct RecordFormat<QuestItemProgressModel> {
    static constexpr const char* TypeName = "Kestrim.Pazzim.Models.QuestItemProgressModel, Assembly-CSharp";
    static ordered_json ToJson(const QuestItemProgressModel& r) {
        return {{"$type", TypeName}, {"id", r.id}, {"progress", r.progress}, {"completed", r.completed}};
    }
    static QuestItemProgressModel FromJson(const ordered_json& json, std::string& problem) {
        RecordFields f(json);
        QuestItemProgressModel r;
        r.id = f.Int("id", std::nullopt);
        r.progress = f.Int("progress", std::nullopt);
        r.completed = f.Bool("completed");
        problem = f.problem();
        return r;
    }
};

} // namespace

// `kept` only shapes the report: 0 means starting empty. Call this before any Write to the same
// key. Without a copy aside the file is the only trace of the player's progress, so writing is
// blocked.
template <class Record> void ProgressDocument<Record>::KeepDamaged(const std::string& reason, size_t kept) {
    std::string error;
    const auto aside = Tamrook::Cache::KeepAside(key_, &error);
    if (!aside) writeBlocked_ = true;
    ReportFailure(
        "Achievements: the progress document " + std::string(key_) + " " + reason + "; " +
        (kept ? std::to_string(kept) + " sound records are used" : std::string("starting without it")) +
        ", " +
        (aside ? "the file is kept as " + *aside
               : "the file could not be kept aside (" + error + ") and is left as it is for this run"));
}

// Returns an empty list both for a new player and for an unusable file; only the second is
// reported. Bad records cost only themselves, the others are returned in file order.
template <class Record> std::vector<Record> ProgressDocument<Record>::Read() {
    std::optional<std::string> text;
    try {
        KestrimFileCacheModule::LoadFromLocalCache(key_, text);
    } catch (const std::exception& e) { // a reader that reports unusable files by throwing
        KeepDamaged(std::string("cannot be read (") + e.what() + ")", 0);
        return {};
    }
    if (!text) {
        // A file that is there but reads as nothing is not Base64 of UTF-8.
        if (KestrimFileCacheModule::SaveIsExist(key_)) KeepDamaged("cannot be decoded", 0);
        return {};
    }
    // An empty text counts as no progress yet and is not reported as damage.
    if (text->empty()) return {};
    ordered_json list;
    try {
        list = Core::Models::TypedJson::Strip(ordered_json::parse(*text));
    } catch (const std::exception& e) {
        KeepDamaged(std::string("is not JSON (") + e.what() + ")", 0);
        return {};
    }
    if (!list.is_array()) {
        KeepDamaged("is not a list", 0);
        return {};
    }
    std::vector<Record> records;
    std::string firstProblem;
    size_t dropped = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string problem;
        Record record = RecordFormat<Record>::FromJson(list[i], problem);
        if (problem.empty()) {
            records.push_back(record);
        } else if (dropped++ == 0) {
            firstProblem = "record " + std::to_string(i) + ": " + problem;
        }
    }
    if (dropped) {
        KeepDamaged("has " + std::to_string(dropped) + " unreadable records (first: " + firstProblem + ")",
                    records.size());
        Write(records); // the sound records stay saved even if nothing changes before the next run
    }
    return records;
}

// Replaces the whole document. False means that writing is blocked or the cache did not save;
// SaveProgress in the manager does not look at the result.
template <class Record> bool ProgressDocument<Record>::Write(const std::vector<Record>& records) {
    if (writeBlocked_) return false;
    // Starts as an explicit array because a default JSON value is null, and an empty list has to
    // be written as [] for Read to accept it.
    ordered_json values = ordered_json::array();
    for (const Record& r : records)
        values.push_back(RecordFormat<Record>::ToJson(r));
    // The ordered type keeps "$type" ahead of "$values", as in the list layout of Json.NET; Read
    // takes this wrapper off with Strip before it expects an array.
    const ordered_json doc = {{"$type", std::string("System.Collections.Generic.List`1[[") +
                                            RecordFormat<Record>::TypeName + "]], mscorlib"},
                              {"$values", std::move(values)}};
    return KestrimFileCacheModule::SaveToLocalCache(key_, doc.dump(2));
}

// The member templates are defined in this source file, so other files can link only to the
// instantiations named here. A new record type needs its own RecordFormat and a line below.
template class ProgressDocument<AchievementItemProgressModel>;
template class ProgressDocument<QuestItemProgressModel>;

} // namespace Kestrim::Pazzim::Core::Managers
