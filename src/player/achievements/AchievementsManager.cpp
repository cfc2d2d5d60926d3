/*
 * Keeps achievement and quest models in step with their stored progress records, the two being
 * matched by id. Loading builds the models from the definitions, copies the records into them and
 * then applies claims that the preferences mark as paid. A progress step looks a model up by type,
 * a claim by id; both change the model, copy it into its record and write both documents through
 * SaveProgress. Claims put their mark and the coins into the preferences before touching the
 * progress, an order that ApplyClaimMark relies on. The float "QuestsTimer" ends the quest day and
 * also dates the quest marks.
 */
#include "player/achievements/AchievementsManager.h"

#include "common/localization/LocalizationManager.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace Kestrim::Pazzim::Core::Managers {
namespace {
using Engine::PlayerPrefs;
using Pazzim::Models::AchievementType;
using Pazzim::Models::QuestType;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;
using Tamrook::ThirdParty::CrashReporting::ReportFailure;

// These names go out as analytics parameters and into failure reports, so changing one changes the
// reported data. The switch has no default, which lets the compiler warn about an enumerator
// without a case; a value outside the enum gives "Unknown".
const char* TypeName(AchievementType type) {
    switch (type) {
    case AchievementType::CompleteNPuzzles:
        return "CompleteNPuzzles";
    case AchievementType::CollectNStars:
        return "CollectNStars";
    case AchievementType::BuyNPuzzlesPacks:
        return "BuyNPuzzlesPacks";
    case AchievementType::CompleteNEvents:
        return "CompleteNEvents";
    case AchievementType::CompleteNPuzzlesByDay:
        return "CompleteNPuzzlesByDay";
    }
    return "Unknown";
}

const char* TypeName(QuestType type) {
    switch (type) {
    case QuestType::CompleteNPuzzles:
        return "CompleteNPuzzles";
    case QuestType::TimeSpentInGame:
        return "TimeSpentInGame";
    case QuestType::UseNHints:
        return "UseNHints";
    case QuestType::BuyNPuzzlesPacks:
        return "BuyNPuzzlesPacks";
    }
    return "Unknown";
}

// Removes each occurrence found, resuming the search where the last one was cut, so
// "key_quest_hints" without "key_quest_" is "hints". `part` must not be empty: an empty string is
// found at every position and the loop would not end.
std::string Without(std::string text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// Falls back to the key itself when there is no localization manager or it returns an empty text,
// so a banner still shows something.
std::string Localized(const std::string& key) {
    auto* localization = Tamrook::Localization::LocalizationManager::instance();
    std::string text = localization ? localization->GetLocalizedString(key) : "";
    return text.empty() ? key : text;
}

// Whole calendar days from `from` to `to` (local dates; years included).
int64_t DaysBetween(const Engine::DateTime& from, const Engine::DateTime& to) {
    // Both times are cut to midnight first, so 23:50 to 00:10 the next day is 1, although only 20
    // minutes passed. The result is negative when `to` lies on an earlier date.
    return (to.Date().TotalMilliseconds() - from.Date().TotalMilliseconds()) / 86400000;
}

// Adds in 64 bits and then limits the sum to the int range: INT_MAX plus 1 stays INT_MAX instead
// of overflowing, which is undefined for int.
int AddClamped(int a, int b) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

// Progress is reported by type, not by id, so a type must belong to one definition only. With two
// of them there is no telling which should advance: the clash is reported and null returned, the
// same result as for a type without a definition. Callers must check for null.
template <class List, class Type> auto FindSingle(const List& list, Type type, const char* what) {
    typename List::value_type found;
    for (const auto& item : list) {
        bool same;
        if constexpr (std::is_same_v<Type, AchievementType>)
            same = item->achievementType == type;
        else
            same = item->questType == type;
        if (!same) continue;
        if (found) {
            ReportFailure(std::string("Achievements: two ") + what + " of the type " + TypeName(type) +
                          " are defined; the step is dropped");
            return typename List::value_type{};
        }
        found = item;
    }
    return found;
}

// The pointer leads into the vector, so it holds only until the next insertion or reload of the
// records.
template <class Record> Record* FindRecord(std::vector<Record>& records, int id) {
    for (auto& r : records)
        if (r.id == id) return &r;
    return nullptr;
}

// Logs the progress records that match no definition; they are kept (a later definitions text
// may bring the id back).
template <class Records, class List>
void NoteUnknown(const Records& records, const List& list, const char* what) {
    std::set<int> ids;
    for (const auto& item : list)
        ids.insert(item->ID());
    for (const auto& r : records)
        if (!ids.count(r.id))
            Engine::Debug::LogWarning(std::string("Achievements: the progress of the unknown ") + what +
                                      " id " + std::to_string(r.id) + " is kept as it is");
}

} // namespace

double AchievementsManager::UnixNow() {
    return Engine::Clock::UtcNow().SecondsSince(Engine::DateTime(1970, 1, 1));
}

void AchievementsManager::Initialize() {
    LoadAchievementsData();
    LoadQuestsData();
    _isInitialized = true;
}

void AchievementsManager::LoadAchievementsData() {
    // Other code may still share these models after the list is replaced, so their listeners are
    // dropped explicitly instead of relying on destruction.
    for (const auto& a : _allAchievements)
        a->InternalDispose();
    _allAchievements = LoadAchievementDefinitions();
    _achievementsProgresses = _achievementsDocument.Read();
    const Engine::DateTime now = Engine::Clock::Now();
    bool mended = false;
    for (const auto& a : _allAchievements) {
        auto* record = FindRecord(_achievementsProgresses, a->ID());
        if (!record) {
            // An achievement without a record can still have a paid claim in the preferences;
            // applying the mark then creates the record.
            mended |= ApplyClaimMark(*a);
            continue;
        }
        a->progress = record->progress;
        a->currentGrade = record->grade;
        a->lastDate = record->lastDate;
        a->completed = a->currentGrade >= static_cast<int>(a->grades.size());
        // A day without a counted win breaks the daily streak.
        if (a->achievementType == AchievementType::CompleteNPuzzlesByDay &&
            DaysBetween(a->lastDate, now) >= 2) {
            // Dating the last win yesterday lets a win today count as the first step of a new
            // streak. Last win on Monday, load on Wednesday: the difference is 2, progress drops
            // to 0 and the date becomes Tuesday, so AddAchievementProgress sees a difference of 1
            // and accepts the step.
            a->lastDate = record->lastDate = now.AddDays(-1);
            a->progress = record->progress = 0;
        }
        mended |= ApplyClaimMark(*a);
    }
    NoteUnknown(_achievementsProgresses, _allAchievements, "achievement");
    if (mended) SaveProgress();
}

void AchievementsManager::LoadQuestsData() {
    for (const auto& q : _allQuests)
        q->InternalDispose();
    _allQuests = LoadQuestDefinitions();
    _questsProgresses = _questsDocument.Read();
    bool mended = false;
    for (const auto& q : _allQuests) {
        if (auto* record = FindRecord(_questsProgresses, q->ID())) {
            // The definition in force may ask for less than the one under which the progress was
            // made; the cap keeps the quest at no more than its requirement.
            q->progress = std::min(record->progress, q->required);
            q->completed = record->completed;
        }
        mended |= ApplyClaimMark(*q);
    }
    NoteUnknown(_questsProgresses, _allQuests, "quest");
    if (mended) SaveProgress();
}

std::string AchievementsManager::ClaimedGradesKey(int achievementId) {
    return "AchievementClaimedGrades_" + std::to_string(achievementId);
}

std::string AchievementsManager::ClaimedDayKey(int questId) {
    return "QuestClaimedDay_" + std::to_string(questId);
}

// Compares the number of grades paid, kept in the preferences, with the grade loaded from the
// document. The mark is limited to the defined grades, so a definition with fewer grades cannot
// push the index out of range. Returns false when the document has already caught up; true tells
// the loader to save.
bool AchievementsManager::ApplyClaimMark(Pazzim::Models::AchievementItemModel& a) {
    const int claimed =
        std::min(PlayerPrefs::GetInt(ClaimedGradesKey(a.ID()), 0), static_cast<int>(a.grades.size()));
    if (a.currentGrade < 0 || a.currentGrade >= claimed) return false;
    Engine::Debug::LogWarning("Achievements: the claim of grade " + std::to_string(claimed - 1) +
                              " of the achievement id " + std::to_string(a.ID()) +
                              " was paid but not stored; applied now");
    // Repeats the deduction that CompleteAchievement makes, once for each missing grade. With a
    // first requirement of 10, a document at grade 0 with progress 12 and a mark of 1, the result
    // is grade 1 with progress 2. The floor of 0 matters when the loaded progress is below the
    // requirement, as after a broken streak.
    for (; a.currentGrade < claimed; ++a.currentGrade)
        a.progress = std::max(0, a.progress - a.grades[static_cast<size_t>(a.currentGrade)].required);
    a.completed = a.currentGrade >= static_cast<int>(a.grades.size());
    auto& record = AchievementRecord(a.ID());
    record.progress = a.progress;
    record.grade = a.currentGrade;
    record.lastDate = a.lastDate;
    return true;
}

// The mark is a copy of the "QuestsTimer" float, so exact comparison is right here: equal means
// claimed in the current quest day. ResetQuestsProgress stores a new timer, after which old marks
// no longer match and need no deletion. The HasKey test keeps a quest without a mark from being
// compared at all.
bool AchievementsManager::ApplyClaimMark(Pazzim::Models::QuestItemModel& q) {
    const std::string key = ClaimedDayKey(q.ID());
    if (q.completed || !PlayerPrefs::HasKey(key) ||
        PlayerPrefs::GetFloat(key, 0) != PlayerPrefs::GetFloat(QuestsTimerKey, -1))
        return false;
    Engine::Debug::LogWarning("Achievements: the claim of the quest id " + std::to_string(q.ID()) +
                              " was paid but not stored; applied now");
    q.progress = q.required;
    q.completed = true;
    auto& record = QuestRecord(q.ID());
    record.progress = q.progress;
    record.completed = true;
    return true;
}

std::shared_ptr<Pazzim::Models::AchievementItemModel>
AchievementsManager::FindAchievement(AchievementType type) const {
    return FindSingle(_allAchievements, type, "achievements");
}

std::shared_ptr<Pazzim::Models::QuestItemModel> AchievementsManager::FindQuest(QuestType type) const {
    return FindSingle(_allQuests, type, "quests");
}

// Finds the record or appends a fresh one at grade 0. Use the reference at once: a later append
// may move the vector's storage and leave it dangling.
Pazzim::Models::AchievementItemProgressModel& AchievementsManager::AchievementRecord(int id) {
    if (auto* record = FindRecord(_achievementsProgresses, id)) return *record;
    _achievementsProgresses.push_back({id, 0, 0, Engine::Clock::Now()});
    return _achievementsProgresses.back();
}

// As with AchievementRecord, the reference holds only until the next append.
Pazzim::Models::QuestItemProgressModel& AchievementsManager::QuestRecord(int id) {
    if (auto* record = FindRecord(_questsProgresses, id)) return *record;
    _questsProgresses.push_back({id, 0, false});
    return _questsProgresses.back();
}

// Includes records whose definition is gone, since those are kept too. The sum is clamped because
// the grades come from a file, which checks only that they are not below 0.
int AchievementsManager::GradesClaimed() const {
    int sum = 0;
    for (const auto& r : _achievementsProgresses)
        sum = AddClamped(sum, r.grade);
    return sum;
}

// Advances the current grade of the one achievement of this type; finished achievements ignore the
// step. Progress may run past the requirement, and CompleteAchievement later carries the surplus
// over. Exceptions end here as a report, so a failing listener, event or save does not interrupt
// the game action that reported the step.
void AchievementsManager::AddAchievementProgress(AchievementType type, int value) {
    try {
        const auto a = FindAchievement(type);
        if (!a || a->currentGrade < 0 || a->currentGrade >= static_cast<int>(a->grades.size())) return;
        const Engine::DateTime now = Engine::Clock::Now();
        // The daily streak counts at most one step a day.
        if (type == AchievementType::CompleteNPuzzlesByDay && DaysBetween(a->lastDate, now) == 0) return;
        a->lastDate = now;
        const Pazzim::Models::AchievementGrade grade = a->grades[static_cast<size_t>(a->currentGrade)];
        const int before = a->progress;
        // True only for the step that crosses the requirement, so the unlock events are not
        // repeated while the grade waits to be claimed. With 10 required and 8 reached, a step of
        // 3 sends the events without a banner, as 11 is not 10; a step of 2 does both. The 64-bit
        // sum avoids overflow.
        if (before < grade.required && grade.required <= int64_t{before} + value) {
            SendAchievementEvents(*a, a->currentGrade, grade.reward, false);
            // Only a step that lands exactly on the requirement shows a banner.
            if (int64_t{before} + value == grade.required) ScheduleBanner(a);
        }
        a->progress = AddClamped(before, value);
        // Listeners run before the record and the document are updated, so during the signal only
        // the model holds the new progress.
        OnAchievementsProgress.Invoke();
        auto& record = AchievementRecord(a->ID());
        record.lastDate = now;
        record.progress = a->progress;
        SaveProgress();
    } catch (const std::exception& e) {
        ReportFailure(std::string("Achievements: a progress step of ") + TypeName(type) +
                      " failed: " + e.what());
    }
}

// Unlike an achievement, a quest has no next grade to take a surplus, so progress stops at
// `required`. At 9 of 10, a step of 5 sends the unlock events and stores 10; further steps leave
// it at 10 and send no events.
void AchievementsManager::AddQuestProgress(QuestType type, int value) {
    try {
        const auto q = FindQuest(type);
        if (!q) return;
        if (q->progress < q->required && q->required <= int64_t{q->progress} + value)
            SendQuestEvents(*q, false);
        q->progress = std::min(q->required, AddClamped(q->progress, value));
        OnAchievementsProgress.Invoke();
        QuestRecord(q->ID()).progress = q->progress;
        SaveProgress();
    } catch (const std::exception& e) {
        ReportFailure(std::string("Achievements: a progress step of the quest ") + TypeName(type) +
                      " failed: " + e.what());
    }
}

// The passed model only supplies the id; the checks and changes use the manager's own model, so an
// outdated copy cannot claim a grade twice.
bool AchievementsManager::CompleteAchievement(const Pazzim::Models::AchievementItemModel& model,
                                              const Credit& credit) {
    std::shared_ptr<Pazzim::Models::AchievementItemModel> a;
    for (const auto& item : _allAchievements)
        if (item->ID() == model.ID()) {
            a = item;
            break;
        }
    if (!a || a->currentGrade < 0 || a->currentGrade >= static_cast<int>(a->grades.size())) return false;
    const Pazzim::Models::AchievementGrade claimed = a->grades[static_cast<size_t>(a->currentGrade)];
    if (a->progress < claimed.required) return false;
    // The mark and the coins first, in one preferences write; the progress document after them.
    PlayerPrefs::SetInt(ClaimedGradesKey(a->ID()), a->currentGrade + 1);
    if (credit) credit(claimed.reward);
    PlayerPrefs::Save();
    a->currentGrade += 1;
    a->progress -= claimed.required; // the surplus carries over to the next grade
    a->completed = a->currentGrade >= static_cast<int>(a->grades.size());
    auto& record = AchievementRecord(a->ID());
    record.progress = a->progress;
    record.grade = a->currentGrade;
    record.lastDate = a->lastDate;
    SaveProgress();
    SendAchievementEvents(*a, a->currentGrade, claimed.reward, true);
    OnAchievementsProgress.Invoke();
    return true;
}

bool AchievementsManager::CompleteQuest(const Pazzim::Models::QuestItemModel& model, const Credit& credit) {
    std::shared_ptr<Pazzim::Models::QuestItemModel> q;
    for (const auto& item : _allQuests)
        if (item->ID() == model.ID()) {
            q = item;
            break;
        }
    if (!q || q->completed || q->progress < q->required) return false;
    // Stamps the claim with the current quest day before the coins are credited, for the same
    // reason as in CompleteAchievement. Without a timer both the mark and the later comparison use
    // -1, so they still agree.
    PlayerPrefs::SetFloat(ClaimedDayKey(q->ID()), PlayerPrefs::GetFloat(QuestsTimerKey, -1));
    if (credit) credit(q->reward);
    PlayerPrefs::Save();
    q->completed = true;
    auto& record = QuestRecord(q->ID());
    record.progress = q->progress;
    record.completed = true;
    SaveProgress();
    SendQuestEvents(*q, true);
    OnAchievementsProgress.Invoke();
    return true;
}

// An achievement counts once at most, even if its progress would also cover later grades: with
// requirements of 10 and 5, progress 15 counts 1, and after the claim the remaining 5 counts 1
// again.
int AchievementsManager::HasCompleted() const {
    int count = 0;
    for (const auto& a : _allAchievements)
        if (a->currentGrade >= 0 && a->currentGrade < static_cast<int>(a->grades.size()) &&
            a->progress >= a->grades[static_cast<size_t>(a->currentGrade)].required)
            ++count;
    for (const auto& q : _allQuests)
        if (!q->completed && q->progress >= q->required) ++count;
    return count;
}

void AchievementsManager::ResetQuestsProgress() {
    const double timer = PlayerPrefs::GetFloat(QuestsTimerKey, -1);
    // Not due yet, so repeated calls are harmless. A missing timer reads as -1 and passes on to
    // the reset, which then sets the first one.
    if (timer > 0 && timer >= UnixNow()) return;
    // The day ends at the player's local midnight, but the timer is compared with UnixNow, so that
    // midnight is converted to UTC before counting seconds.
    const Engine::DateTime midnight = Engine::Clock::Now().Date().AddDays(1);
    const double next = midnight.ToUniversalTime().SecondsSince(Engine::DateTime(1970, 1, 1));
    // Stored as a float (about two minutes apart at this size): rounded up, never before midnight,
    // so that a reset late in the evening cannot come due again before the day ends.
    float stored = static_cast<float>(next);
    // Floats of this size are 128 seconds apart. A midnight at 1700096400 would be stored as
    // 1700096384, 16 seconds early; the next float up is 1700096512, 112 seconds late, which is
    // the acceptable side.
    if (stored < next) stored = std::nextafter(stored, INFINITY);
    PlayerPrefs::SetFloat(QuestsTimerKey, stored);
    for (const auto& q : _allQuests)
        if (auto* record = FindRecord(_questsProgresses, q->ID())) {
            q->progress = record->progress = 0;
            q->completed = record->completed = false;
        }
    SaveProgress();
    OnAchievementsProgress.Invoke();
}

void AchievementsManager::UpdateTimer() {
    // Before Initialize and after Dispose the lists are empty, and a reset from here would save
    // them over the stored progress.
    if (!_isInitialized) return;
    const double timer = PlayerPrefs::GetFloat(QuestsTimerKey, -1);
    if (timer > 0 && timer < UnixNow()) ResetQuestsProgress(); // the day ended while playing
    QuestTimer += Engine::Time::deltaTime();
    // One step at most per call, and the count restarts from 0: a single frame of 150 seconds
    // still adds 1. QuestTimer is static, so the seconds gathered survive Dispose.
    if (QuestTimer > 60) {
        QuestTimer = 0;
        AddQuestProgress(QuestType::TimeSpentInGame, 1);
    }
}

std::string AchievementsManager::GetTimeString() const {
    // Negative when the reset is overdue or no timer is stored; the caller then sees zero time
    // left.
    const double left = PlayerPrefs::GetFloat(QuestsTimerKey, -1) - UnixNow();
    return FormatTime(std::max(0.0, left));
}

std::string AchievementsManager::FormatTime(double seconds) {
    return Utils::CountdownParts::From(seconds).HoursText();
}

void AchievementsManager::SaveProgress() {
    _achievementsDocument.Write(_achievementsProgresses);
    _questsDocument.Write(_questsProgresses);
}

// Saves nothing. Listeners go first, since models may outlive the lists through shared pointers.
void AchievementsManager::Dispose() {
    for (const auto& a : _allAchievements)
        a->InternalDispose();
    for (const auto& q : _allQuests)
        q->InternalDispose();
    _allAchievements.clear();
    _allQuests.clear();
    _achievementsProgresses.clear();
    _questsProgresses.clear();
    _isInitialized = false;
}

// The "completed" parameter reads the records, so the caller's order matters: a claim updates its
// record first and is included in the sum, while an unlock is sent before any change.
void AchievementsManager::SendAchievementEvents(const Pazzim::Models::AchievementItemModel& a, int gradeIndex,
                                                int reward, bool claim) {
    AnalyticsUtil::SendEvent(claim ? AnalyticsEvent::EventCompleteAchievement
                                   : AnalyticsEvent::EventAchievementUnlocked,
                             {{AnalyticsEvent::ParameterGrade, std::to_string(gradeIndex)},
                              {AnalyticsEvent::ParameterType, TypeName(a.achievementType)}});
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAchievement,
                             {{AnalyticsEvent::ParameterAction, claim ? "get_reward" : "complete"},
                              {AnalyticsEvent::ParameterAchievementId, Without(a.key, "key_achievement_")},
                              {AnalyticsEvent::ParameterGrade, gradeIndex},
                              {AnalyticsEvent::ParameterAchievementType, TypeName(a.achievementType)},
                              {AnalyticsEvent::ParameterCompleted, GradesClaimed()},
                              {AnalyticsEvent::ParameterReward, reward}});
}

// The time parameter is the seconds since local midnight; the end time is the seconds left until
// the quest reset, not limited to 0 as it is in GetTimeString.
void AchievementsManager::SendQuestEvents(const Pazzim::Models::QuestItemModel& q, bool claim) {
    AnalyticsUtil::SendEvent(claim ? AnalyticsEvent::EventCompleteQuest : AnalyticsEvent::EventQuestUnlocked,
                             {{AnalyticsEvent::ParameterType, TypeName(q.questType)}});
    const Engine::DateTime now = Engine::Clock::Now();
    AnalyticsUtil::SendEvent(
        AnalyticsEvent::EventDailyMission,
        {{AnalyticsEvent::ParameterTaskId, Without(q.key, "key_quest_")},
         {AnalyticsEvent::ParameterAction, claim ? "get_reward" : "complete"},
         {AnalyticsEvent::ParameterReward, q.reward},
         {AnalyticsEvent::ParameterTime, now.SecondsSince(now.Date())},
         {AnalyticsEvent::ParameterTimeEnd, PlayerPrefs::GetFloat(QuestsTimerKey, -1) - UnixNow()}});
}

void AchievementsManager::ScheduleBanner(
    const std::shared_ptr<Pazzim::Models::AchievementItemModel>& achievement) {
    auto* banners = InGameNotificationsManager::instance();
    if (!banners) return;
    auto model = std::make_shared<Pazzim::Models::InGameNotificationModel>();
    model->type = Pazzim::Models::InGameNotificationType::Achievement;
    model->title = Localized("key_achievement_complete");
    model->description = Localized(achievement->key_title);
    // The banner shares the live model rather than a copy, so it sees changes made between
    // scheduling and display.
    model->achievement = achievement;
    banners->ScheduleNotification(model);
}

} // namespace Kestrim::Pazzim::Core::Managers
