#pragma once
// Achievements (long-term goals with grades, each claimable for coins) and daily quests: loads
// both definitions and the player's progress, advances progress when the game reports an action,
// claims grades and quests, resets the quests once a day, raises the progress signal for the
// top panel's badge, asks for a banner when a grade is reached, and sends the feature's analytics.
#include "common/utils/SingletonBehaviour.h"
#include "engine/core/Event.h"
#include "player/achievements/AchievementDefinitions.h"
#include "player/achievements/ProgressDocuments.h"

#include <functional>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Core::Managers {

class AchievementsManager : public Utils::SingletonBehaviour<AchievementsManager> {
public:
    using AchievementsProgressSignal = Engine::Event<>;

    static constexpr const char* AchievementsPath = "Data/achievements";
    static constexpr const char* QuestsPath = "Data/quests";
    static constexpr const char* AchievementsProgressesKey = "AchievementsProgresses";
    static constexpr const char* QuestsProgressesKey = "QuestsProgresses";
    static constexpr const char* QuestsTimerKey = "QuestsTimer"; // float Unix seconds of the next reset

    static inline float QuestTimer = 0; // foreground seconds towards the next TimeSpentInGame step

    void Initialize(); // loads both definitions and progress
    void LoadAchievementsData();
    void LoadQuestsData();
    bool isInitialized() const { return _isInitialized; }

    void AddAchievementProgress(Pazzim::Models::AchievementType type, int value = 1);
    void AddQuestProgress(Pazzim::Models::QuestType type, int value = 1);
    // A claim's payment: credits the reward (the caller's coin flow, which saves the preferences).
    using Credit = std::function<void(int reward)>;
    // Claims the current grade and pays its reward through `credit`. The claim's mark (below) and
    // the coins reach the preferences in one write before the progress document is written; a load
    // that finds a mark ahead of the document applies the claim without paying again, so a crash
    // between the two writes neither loses the coins nor pays them twice. False, changing nothing,
    // when the achievement is unknown, finished, or its grade is not reached yet.
    bool CompleteAchievement(const Pazzim::Models::AchievementItemModel& model, const Credit& credit = {});
    // Claims the quest and pays its reward, marked and reconciled the same way. False, changing
    // nothing, when the quest is unknown, already claimed, or not reached yet.
    bool CompleteQuest(const Pazzim::Models::QuestItemModel& model, const Credit& credit = {});
    // The marks: the number of grades claimed of an achievement (int), and the "QuestsTimer" of the
    // day a quest was claimed (float), so that a mark of an earlier day means nothing after the reset.
    static std::string ClaimedGradesKey(int achievementId);
    static std::string ClaimedDayKey(int questId);
    int HasCompleted() const; // claimable grades and quests

    void ResetQuestsProgress();        // the daily reset, once "QuestsTimer" has passed
    void UpdateTimer();                // every frame: play time for the quest, and the reset when it is due
    std::string GetTimeString() const; // time left until the next quest reset
    // "{h}h {0}{m}m {0}{s}s" with the seconds rounded up: 3725 -> "1h 02m 05s".
    static std::string FormatTime(double seconds);

    const AchievementList& GetAchievements() const { return _allAchievements; }
    const QuestList& GetQuests() const { return _allQuests; }
    const std::vector<Pazzim::Models::AchievementItemProgressModel>& AchievementsProgresses() const {
        return _achievementsProgresses;
    }
    const std::vector<Pazzim::Models::QuestItemProgressModel>& QuestsProgresses() const {
        return _questsProgresses;
    }

    void SaveProgress(); // writes both progress documents
    void Dispose();      // drops the lists and every model's listeners

    AchievementsProgressSignal OnAchievementsProgress;

    static double UnixNow(); // now in Unix seconds, as "QuestsTimer" counts them

protected:
    void OnInstanceDestroy() override { Dispose(); }

private:
    std::shared_ptr<Pazzim::Models::AchievementItemModel>
    FindAchievement(Pazzim::Models::AchievementType type) const;
    std::shared_ptr<Pazzim::Models::QuestItemModel> FindQuest(Pazzim::Models::QuestType type) const;
    Pazzim::Models::AchievementItemProgressModel& AchievementRecord(int id);
    Pazzim::Models::QuestItemProgressModel& QuestRecord(int id);
    int GradesClaimed() const; // the sum of "grade" over the progress records
    // A claim paid whose progress write a crash cut off: applied from its mark. True when it was.
    bool ApplyClaimMark(Pazzim::Models::AchievementItemModel& a);
    bool ApplyClaimMark(Pazzim::Models::QuestItemModel& q);
    void SendAchievementEvents(const Pazzim::Models::AchievementItemModel& a, int gradeIndex, int reward,
                               bool claim);
    void SendQuestEvents(const Pazzim::Models::QuestItemModel& q, bool claim);
    void ScheduleBanner(const std::shared_ptr<Pazzim::Models::AchievementItemModel>& achievement);

    AchievementList _allAchievements;
    QuestList _allQuests;
    std::vector<Pazzim::Models::AchievementItemProgressModel> _achievementsProgresses;
    std::vector<Pazzim::Models::QuestItemProgressModel> _questsProgresses;
    AchievementsProgressDocument _achievementsDocument{AchievementsProgressesKey};
    QuestsProgressDocument _questsDocument{QuestsProgressesKey};
    bool _isInitialized = false;
};

} // namespace Kestrim::Pazzim::Core::Managers
