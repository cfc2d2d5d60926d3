/*
 * Drives the achievements and daily quests manager through steps, claims, midnights and restarts,
 * and checks its items, analytics events and stored data. The fixture pins the clock and puts two
 * small catalogs in the cache before a manager starts, because start-up reads both. State crosses
 * a restart through the preferences and the cached progress documents, so a test has to fetch its
 * items again from the new manager. One test forks child processes that are killed partway through
 * a claim, and the parent then starts from the files they left.
 */
#include "player/achievements/AchievementsManager.h"

#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/utils/DateTexts.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "support/AnalyticsRecorder.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "engine/prefs/AtomicFile.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using Engine::DateTime;
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Core::Managers::AchievementsManager;
using Kestrim::Pazzim::Core::Managers::InGameNotificationsManager;
using Kestrim::Pazzim::Models::AchievementType;
using Kestrim::Pazzim::Models::QuestType;
using Tamrook::Cache::KestrimFileCacheModule;

namespace {

// Definitions small enough to reason about: two grades each, requirements of 5, 10, 2 and so on.
const char* kAchievements = R"({"achievements": [
  {"id": 1, "achievementType": 1, "key": "key_achievement_complete_puzzles", "key_title": "title_puzzles",
   "grades": [{"required": 5, "reward": 50}, {"required": 10, "reward": 100}], "categoryId": 0, "difficulty": 1},
  {"id": 2, "achievementType": 2, "key": "key_achievement_collect_stars", "key_title": "title_stars",
   "grades": [{"required": 10, "reward": 50}, {"required": 30, "reward": 100}], "categoryId": 0, "difficulty": 1},
  {"id": 5, "achievementType": 5, "key": "key_achievement_daily_streak", "key_title": "title_streak",
   "grades": [{"required": 2, "reward": 60}, {"required": 3, "reward": 100}], "categoryId": 0, "difficulty": 1}]})";
// Requirements are 3, 10 and 2, with rewards of 60, 50 and 40. The tests step the first quest past
// its count, leave the time quest short of its 10 and use the last as the quickest one to claim.
const char* kQuests = R"({"quests": [
  {"id": 1, "questType": 1, "key": "key_quest_complete_puzzles", "categoryId": 0, "difficulty": 1, "reward": 60, "required": 3},
  {"id": 2, "questType": 2, "key": "key_quest_time_spent", "categoryId": 0, "difficulty": 1, "reward": 50, "required": 10},
  {"id": 3, "questType": 3, "key": "key_quest_use_hints", "categoryId": 0, "difficulty": 1, "reward": 40, "required": 2}]})";

// The default hour is noon, which the time checks rely on: 12 hours since local midnight and about
// 12 until the next.
DateTime Local(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, 0, Engine::DateTimeKind::Local);
}

// Fixture that gives each test a folder of its own, a recorder for analytics events and a manager
// started the way a run starts it. Items come back as shared pointers to the manager's own
// objects, so a test sees later progress through a pointer it already holds, until a restart
// replaces the manager.
class AchievementsTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    TestSupport::AnalyticsRecorder analytics;

    void SetUp() override {
        GameTest::SetUp();
        analytics.Install();
        // The zone comes before the time because the time set next is a local one. Noon on 10
        // March in Berlin is +01:00, the offset the stored lastDate is expected to carry.
        Engine::Clock::SetTimeZone("Europe/Berlin");
        Engine::Clock::SetNow(Local(2027, 3, 10));
        KestrimFileCacheModule::SaveToLocalCache("Achievements", kAchievements);
        KestrimFileCacheModule::SaveToLocalCache("Quests", kQuests);
    }
    void TearDown() override {
        GameTest::TearDown();
        Engine::Clock::SetTimeZone("");
    }

    // A run's start: the manager made and loaded, then the catalog load's daily reset.
    AchievementsManager* Start() {
        // The component belongs to its game object, so the raw pointer is good only until that
        // object is destroyed.
        auto* manager =
            Engine::GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
        manager->Initialize();
        // Must follow the load. With no stored deadline it sets the next local midnight, past the
        // deadline it clears the quests, and earlier on the same day it leaves progress alone.
        manager->ResetQuestsProgress();
        return manager;
    }
    // Quits (preferences saved at quit) and starts again.
    AchievementsManager* Restart(AchievementsManager* manager) {
        // The old manager goes first, so two are not alive together. Saving and reloading then
        // makes the new one start from what reached the disk, not from values in memory. The
        // pointer passed in is dead afterwards, and callers must use the returned one.
        Engine::Object::DestroyImmediate(manager->gameObject());
        PlayerPrefs::Save();
        PlayerPrefs::Reload();
        return Start();
    }
    // Returns the first item of the type, or null if the catalog has none. Callers dereference the
    // result unchecked, so ask only for types defined in the catalogs above.
    static std::shared_ptr<Kestrim::Pazzim::Models::AchievementItemModel> Get(AchievementsManager* m,
                                                                              AchievementType type) {
        for (const auto& a : m->GetAchievements())
            if (a->achievementType == type) return a;
        return nullptr;
    }
    static std::shared_ptr<Kestrim::Pazzim::Models::QuestItemModel> Get(AchievementsManager* m,
                                                                        QuestType type) {
        for (const auto& q : m->GetQuests())
            if (q->questType == type) return q;
        return nullptr;
    }
    // Cuts the local time to its day before converting to UTC, so the result is the local midnight
    // in Unix seconds. For 11 March 2027 in Berlin that is 23:00 UTC on the 10th, or 1804719600.
    static double Midnight(const DateTime& localDay) {
        return localDay.Date().ToUniversalTime().SecondsSince(DateTime(1970, 1, 1));
    }
};

// Traced against grades of 5 and 10: four steps are too few, the fifth reaches 5, two more make 7,
// and the claim takes 5 and leaves 2 for the next grade.
TEST_F(AchievementsTest, GradeReachedClaimedAndMovingOn) {
    auto* m = Start();
    int signals = 0;
    m->OnAchievementsProgress.Add([&] { ++signals; });
    auto puzzles = Get(m, AchievementType::CompleteNPuzzles);
    for (int i = 0; i < 4; ++i)
        m->AddAchievementProgress(AchievementType::CompleteNPuzzles);
    EXPECT_EQ(m->HasCompleted(), 0);
    EXPECT_FALSE(m->CompleteAchievement(*puzzles)) << "an unreached grade cannot be claimed";
    // Empties the recorder so that the list of names below holds just the events of the fifth
    // step.
    analytics.Clear();
    m->AddAchievementProgress(AchievementType::CompleteNPuzzles);
    // One signal for each step, 4 + 1; the refused claim in between adds none.
    EXPECT_EQ(signals, 5);
    EXPECT_EQ(m->HasCompleted(), 1);
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"achievement_unlocked", "achievement"}));
    EXPECT_EQ(analytics.Last("achievement_unlocked")["grade"], "0");
    EXPECT_EQ(analytics.Last("achievement_unlocked")["type"], "CompleteNPuzzles");
    const auto unlocked = analytics.Last("achievement");
    EXPECT_EQ(unlocked["action"], "complete");
    // The id is the catalog key without its "key_achievement_" prefix.
    EXPECT_EQ(unlocked["achievement_id"], "complete_puzzles");
    EXPECT_EQ(unlocked["reward"], "50");
    EXPECT_EQ(unlocked["completed"], "0");

    m->AddAchievementProgress(AchievementType::CompleteNPuzzles, 2); // 7 against 5: the surplus stays
    analytics.Clear();
    ASSERT_TRUE(m->CompleteAchievement(*puzzles));
    EXPECT_EQ(puzzles->currentGrade, 1);
    EXPECT_EQ(puzzles->progress, 2);
    EXPECT_EQ(m->HasCompleted(), 0);
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"complete_achievement", "achievement"}));
    // This event carries the grade moved on to, counted from zero, while the reward in the event
    // beside it is still that of the grade just claimed.
    EXPECT_EQ(analytics.Last("complete_achievement")["grade"], "1");
    EXPECT_EQ(analytics.Last("achievement")["action"], "get_reward");
    EXPECT_EQ(analytics.Last("achievement")["reward"], "50") << "the claimed grade's reward";
    EXPECT_EQ(analytics.Last("achievement")["completed"], "1");

    // The last grade: claimed, the achievement is finished and ignores further steps.
    m->AddAchievementProgress(AchievementType::CompleteNPuzzles, 8);
    // The 2 carried over plus 8 is exactly the second grade's 10, so nothing is left and progress
    // ends at 0. The step after the claim must not raise it again.
    ASSERT_TRUE(m->CompleteAchievement(*puzzles));
    EXPECT_TRUE(puzzles->completed);
    EXPECT_FALSE(m->CompleteAchievement(*puzzles));
    m->AddAchievementProgress(AchievementType::CompleteNPuzzles);
    EXPECT_EQ(puzzles->progress, 0);
    EXPECT_EQ(m->HasCompleted(), 0);
}

TEST_F(AchievementsTest, BannerOnlyWhenAStepLandsOnTheRequirement) {
    auto* holder = Engine::GameObject::Create("Holder");
    auto* banners = Engine::GameObject::Create("Banners")->AddComponent<InGameNotificationsManager>();
    banners->notificationsHolder = holder;
    banners->Initialize();
    auto* m = Start();
    struct Case {
        int before, step;
        bool unlocked, banner;
    };
    // Against the first grade's 10: 9+1 lands on it and shows a banner, 9+3 jumps to 12 and only
    // sends the event, 8+1 stays short, and 10+1 starts from a grade already reached, so nothing
    // is announced again.
    const Case cases[] = {
        {9, 1, true, true}, {9, 3, true, false}, {8, 1, false, false}, {10, 1, false, false}};
    for (const Case& c : cases) {
        auto stars = Get(m, AchievementType::CollectNStars);
        // Written straight into the manager's item, so each case starts from its own number. No
        // case claims, so the grade stays the first one.
        stars->progress = c.before;
        analytics.Clear();
        m->AddAchievementProgress(AchievementType::CollectNStars, c.step);
        Frames(2); // the banner's template loads over a frame
        EXPECT_EQ(analytics.Last("achievement_unlocked").is_null(), !c.unlocked) << c.before << "+" << c.step;
        // An assertion, because the first banner is read by index just below.
        ASSERT_EQ(banners->Notifications().size(), c.banner ? 1u : 0u) << c.before << "+" << c.step;
        if (c.banner) {
            auto model = banners->Notifications()[0]->Model();
            EXPECT_EQ(model->achievement, stars);
            EXPECT_EQ(model->description, "title_stars") << "without a string table the key is shown";
            // Removes the banner and runs a frame, so the next case counts from an empty list.
            Engine::Object::DestroyImmediate(banners->Notifications()[0]->gameObject());
            Frames(1);
        }
    }
}

TEST_F(AchievementsTest, DailyStreakCountsOneStepADayAndBreaksAfterAMissedDay) {
    struct Step {
        DateTime when;
        bool restart; // a start-up at this time before the win
        int progress; // after the win
    };
    // Calendar days count, not hours: 30 December 08:00 to 31 December 23:59 is almost 40 hours
    // and still one day on, while 23:59 to 00:01 is two minutes and also one day on. Nothing is
    // claimed, so the count runs past the first grade's 2.
    const std::vector<Step> steps = {
        {Local(2027, 12, 29, 9), false, 1}, {Local(2027, 12, 29, 22), false, 1}, // twice the same day
        {Local(2027, 12, 30, 8), true, 2},  {Local(2027, 12, 31, 23, 59), false, 3},
        {Local(2028, 1, 1, 0, 1), true, 4}, // the next day across the year's end
        {Local(2028, 1, 5), true, 1},       // days missed: broken at start-up, then this win
    };
    Engine::Clock::SetNow(steps[0].when);
    auto* m = Start();
    for (const Step& s : steps) {
        // The clock moves before the restart, so that start-up already sees the new day and can
        // break the streak.
        Engine::Clock::SetNow(s.when);
        if (s.restart) m = Restart(m);
        m->AddAchievementProgress(AchievementType::CompleteNPuzzlesByDay);
        EXPECT_EQ(Get(m, AchievementType::CompleteNPuzzlesByDay)->progress, s.progress)
            << Kestrim::Utils::FormatIso8601Local(s.when);
    }
}

TEST_F(AchievementsTest, QuestsCapAtTheirCountAndAreClaimedOnce) {
    auto* m = Start();
    auto quest = Get(m, QuestType::CompleteNPuzzles);
    for (int i = 0; i < 5; ++i)
        m->AddQuestProgress(QuestType::CompleteNPuzzles);
    EXPECT_EQ(quest->progress, 3);
    // Records are kept for quests that have progress, so the only one stepped here sits at index
    // 0.
    EXPECT_EQ(m->QuestsProgresses().at(0).progress, 3);
    EXPECT_EQ(m->HasCompleted(), 1);
    const auto unlocked = analytics.Last("daily_mission");
    EXPECT_EQ(unlocked["task_id"], "complete_puzzles");
    EXPECT_EQ(unlocked["action"], "complete");
    EXPECT_EQ(std::stod(unlocked["time"].get<std::string>()), 12 * 3600.0) << "seconds since local midnight";
    // Until the reset; the stored float is up to 128 s past midnight.
    EXPECT_NEAR(std::stod(unlocked["time_end"].get<std::string>()), 12 * 3600.0 + 64, 64);
    ASSERT_TRUE(m->CompleteQuest(*quest));
    EXPECT_FALSE(m->CompleteQuest(*quest)) << "a claimed quest pays once";
    EXPECT_FALSE(m->CompleteQuest(*Get(m, QuestType::UseNHints))) << "an unreached quest is not claimed";
    EXPECT_EQ(analytics.Last("daily_mission")["action"], "get_reward");
    EXPECT_EQ(m->HasCompleted(), 0);
    m->AddQuestProgress(QuestType::CompleteNPuzzles);
    EXPECT_EQ(quest->progress, 3);
    EXPECT_TRUE(quest->completed);
}

TEST_F(AchievementsTest, QuestsResetAfterLocalMidnight) {
    auto* m = Start(); // no timer yet: set to the next midnight at the first load
    EXPECT_GE(PlayerPrefs::GetFloat("QuestsTimer", -1), Midnight(Local(2027, 3, 11)));
    // A float this large moves in steps of 128, so the deadline cannot hold midnight exactly. For
    // 1804719600 the next float up is 1804719616, 16 s late, and the upper bound leaves room for
    // that.
    EXPECT_LT(PlayerPrefs::GetFloat("QuestsTimer", -1), Midnight(Local(2027, 3, 11)) + 256);
    // Only the start is compared, since the late deadline shows up in the seconds.
    EXPECT_EQ(m->GetTimeString().substr(0, 5), "12h 0") << m->GetTimeString();

    // Late in the evening: progress made now survives until the day ends, loads included.
    Engine::Clock::SetNow(Local(2027, 3, 10, 23, 59, 30));
    m->AddQuestProgress(QuestType::UseNHints, 2);
    m->CompleteQuest(*Get(m, QuestType::UseNHints));
    // Both ways to a reset, the load's and the timer's, are tried before the deadline, and neither
    // may touch the claimed quest.
    m->ResetQuestsProgress();
    m->UpdateTimer();
    EXPECT_EQ(Get(m, QuestType::UseNHints)->progress, 2);
    EXPECT_TRUE(Get(m, QuestType::UseNHints)->completed);

    // Played through midnight: the timer tick after it resets, once.
    Engine::Clock::SetNow(Local(2027, 3, 11, 0, 5));
    // Five minutes past midnight is 300 s, clear of the up to 128 s by which the stored deadline
    // may be late.
    m->UpdateTimer();
    EXPECT_EQ(Get(m, QuestType::UseNHints)->progress, 0);
    EXPECT_FALSE(Get(m, QuestType::UseNHints)->completed);
    // The record is cleared in place, not removed; at(0) would throw on an empty list.
    EXPECT_FALSE(m->QuestsProgresses().at(0).completed);
    m->AddQuestProgress(QuestType::UseNHints);
    // A second tick on the same day shows that the deadline moved on to the 12th; otherwise this
    // new step would be wiped.
    m->UpdateTimer();
    EXPECT_EQ(Get(m, QuestType::UseNHints)->progress, 1);
    EXPECT_GE(PlayerPrefs::GetFloat("QuestsTimer", -1), Midnight(Local(2027, 3, 12)));

    // Closed over midnight: the first load of the next day resets.
    m = Restart(m);
    EXPECT_EQ(Get(m, QuestType::UseNHints)->progress, 1) << "same day: kept";
    Engine::Clock::SetNow(Local(2027, 3, 14, 9));
    m = Restart(m);
    EXPECT_EQ(Get(m, QuestType::UseNHints)->progress, 0);
    // Several days were skipped, and the new deadline is the midnight after the current day, not
    // one day after the old deadline.
    EXPECT_GE(PlayerPrefs::GetFloat("QuestsTimer", -1), Midnight(Local(2027, 3, 15)));
}

TEST_F(AchievementsTest, PlayTimeCountsAMinuteAtATime) {
    auto* m = Start();
    // 7200 frames give a count of 2, so a minute is 3600 frames, or 60 a second. The ten extra
    // frames keep rounding of the frame times from leaving the second minute just short.
    for (int i = 0; i < 60 * 60 * 2 + 10; ++i) {
        Frames(1);
        m->UpdateTimer(); // as Main does every frame
    }
    EXPECT_EQ(Get(m, QuestType::TimeSpentInGame)->progress, 2);
}

TEST_F(AchievementsTest, ProgressSurvivesARestartInItsStoredForm) {
    auto* m = Start();
    m->AddAchievementProgress(AchievementType::CompleteNPuzzles, 6);
    m->CompleteAchievement(*Get(m, AchievementType::CompleteNPuzzles));
    m->AddAchievementProgress(AchievementType::CollectNStars, 3);
    m->AddQuestProgress(QuestType::CompleteNPuzzles, 2);
    m = Restart(m);
    // 6 steps against 5: the claim moves to grade 1 and leaves 1.
    EXPECT_EQ(Get(m, AchievementType::CompleteNPuzzles)->currentGrade, 1);
    EXPECT_EQ(Get(m, AchievementType::CompleteNPuzzles)->progress, 1);
    EXPECT_EQ(Get(m, AchievementType::CollectNStars)->progress, 3);
    EXPECT_EQ(Get(m, AchievementType::CollectNStars)->lastDate, Local(2027, 3, 10));
    EXPECT_EQ(Get(m, QuestType::CompleteNPuzzles)->progress, 2);

    std::optional<std::string> text;
    KestrimFileCacheModule::LoadFromLocalCache("AchievementsProgresses", text);
    ASSERT_TRUE(text);
    const auto doc = nlohmann::json::parse(*text);
    EXPECT_NE(doc["$type"].get<std::string>().find("AchievementItemProgressModel"), std::string::npos);
    // Two of the catalog's three achievements are stored; the streak, which was never stepped, has
    // no entry.
    ASSERT_EQ(doc["$values"].size(), 2u);
    EXPECT_EQ(doc["$values"][0]["grade"], 1);
    EXPECT_EQ(doc["$values"][1]["lastDate"], "2027-03-10T12:00:00.000+01:00");
    EXPECT_NE(text->find("\n  "), std::string::npos) << "indented";
}

// A claim's writes (the preferences with the claim's mark and the coins, then the progress
// documents) cut off by a kill before each of their steps, in a child process: the next start has
// paid the reward exactly once, and a claim the kill undid can be made again and pays once.
TEST_F(AchievementsTest, AClaimKilledBetweenItsWritesIsPaidExactlyOnce) {
    // One kind of claim: reach earns it, claim takes it and pays through the given callback, and
    // claimed tells after a start whether it went through.
    struct Claim {
        const char* name;
        int reward;
        std::function<void(AchievementsManager*)> reach;
        std::function<bool(AchievementsManager*, const AchievementsManager::Credit&)> claim;
        std::function<bool(AchievementsManager*)> claimed;
    };
    const Claim claims[] = {
        {"grade", 50, [](auto* m) { m->AddAchievementProgress(AchievementType::CompleteNPuzzles, 7); },
         [](auto* m, const auto& pay) {
             return m->CompleteAchievement(*Get(m, AchievementType::CompleteNPuzzles), pay);
         },
         [](auto* m) {
             const auto a = Get(m, AchievementType::CompleteNPuzzles);
             // Grade and progress must agree: 2 left at grade 1, or all 7 still at grade 0. Any
             // other pair means one half of the claim was kept without the other.
             EXPECT_EQ(a->progress, a->currentGrade == 1 ? 2 : 7) << "the surplus carries over once";
             return a->currentGrade == 1;
         }},
        {"quest", 40, [](auto* m) { m->AddQuestProgress(QuestType::UseNHints, 2); },
         [](auto* m, const auto& pay) { return m->CompleteQuest(*Get(m, QuestType::UseNHints), pay); },
         [](auto* m) { return Get(m, QuestType::UseNHints)->completed; }},
    };
    // Adds the coins and saves at once, so that they reach the disk in the same write as the
    // claim's mark.
    const auto pay = [](int reward) {
        PlayerPrefs::SetInt(Kestrim::Pazzim::Constants::UserCoins,
                            PlayerPrefs::GetInt(Kestrim::Pazzim::Constants::UserCoins, 0) + reward);
        PlayerPrefs::Save();
    };
    for (const Claim& c : claims) {
        bool finished = false;
        // Each round kills one write step later, until a child gets through the claim alive. The
        // limit of 64 keeps a claim that never finishes from looping forever.
        for (int kill = 0; !finished && kill < 64; ++kill) {
            SCOPED_TRACE(std::string(c.name) + " killed before write step " + std::to_string(kill));
            // Each round starts with no coins and no progress. Removing a file that is absent is
            // no error, and the reload drops what the parent still holds in memory from the round
            // before.
            std::filesystem::remove(folder.File("prefs.json"));
            std::filesystem::remove(folder.File("userData/AchievementsProgresses.dat"));
            std::filesystem::remove(folder.File("userData/QuestsProgresses.dat"));
            PlayerPrefs::Reload();
            // The child inherits the pinned clock and the folder, so it writes the same files the
            // parent reads afterwards.
            const pid_t child = fork();
            if (child == 0) {
                auto* m = Start();
                c.reach(m);
                // Saved before the hook goes in, so only the claim's own write steps are counted.
                PlayerPrefs::Save();
                int steps = 0;
                Engine::AtomicFile::SetFailureHook([&steps, kill](Engine::AtomicFile::Step) {
                    // The count starts at zero, so kill 0 dies before the first step. SIGKILL
                    // cannot be caught, so no clean-up or late flush can complete the files.
                    if (steps++ == kill) raise(SIGKILL);
                    return false;
                });
                // Leaves at once, without returning into the test runner, which would otherwise go
                // on running tests in the child too.
                _exit(c.claim(m, pay) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // False when the signal ended the child. True makes this the last round, though its
            // checks below still run.
            finished = WIFEXITED(status);
            if (finished) {
                EXPECT_EQ(WEXITSTATUS(status), 0) << "the claim was taken";
            }
            // The parent's preferences date from before the fork, so they are read again from the
            // child's files.
            PlayerPrefs::Reload();
            auto* m = Start();
            const bool claimed = c.claimed(m);
            // Coins and claim must agree: both there or both absent.
            EXPECT_EQ(PlayerPrefs::GetInt(Kestrim::Pazzim::Constants::UserCoins, 0), claimed ? c.reward : 0);
            if (!claimed) {
                EXPECT_EQ(m->HasCompleted(), 1) << "still claimable";
                EXPECT_TRUE(c.claim(m, pay));
                EXPECT_EQ(PlayerPrefs::GetInt(Kestrim::Pazzim::Constants::UserCoins, 0), c.reward);
            }
            EXPECT_FALSE(c.claim(m, pay)) << "never twice";
            Engine::Object::DestroyImmediate(m->gameObject());
            // A further start must not pay again for a claim that the first start may have had to
            // complete.
            m = Start();
            EXPECT_TRUE(c.claimed(m)) << "and so it stays";
            EXPECT_EQ(PlayerPrefs::GetInt(Kestrim::Pazzim::Constants::UserCoins, 0), c.reward);
            Engine::Object::DestroyImmediate(m->gameObject());
        }
        EXPECT_TRUE(finished) << c.name << ": the claim never ran to its end";
    }
}

// Seconds are rounded before they are split: 59.5 becomes 60 and shows as one minute, not as 60
// seconds. 3725 is 3600 + 2 * 60 + 5, and 86399 is the last second of a day.
TEST(AchievementsFormat, TimeTexts) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{3725, "1h 02m 05s"}, Case{59.5, "0h 01m 00s"}, Case{0, "0h 00m 00s"},
                          Case{86399, "23h 59m 59s"}})
        EXPECT_EQ(AchievementsManager::FormatTime(c.seconds), c.text) << c.seconds;
}

} // namespace
