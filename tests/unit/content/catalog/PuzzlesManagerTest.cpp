// The catalog manager over the built-in documents of this build and copies that the remote
// configuration leaves in the file cache.
#include "content/catalog/PuzzlesManager.h"
#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/achievements/AchievementsManager.h"
#include "player/models/InventoryModel.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <numeric>

using namespace Kestrim::Pazzim;
using Core::Managers::PuzzlesManager;
using Engine::DateTime;
using Engine::PlayerPrefs;
using Tamrook::Cache::KestrimFileCacheModule;

namespace {

// Keeps the reported texts in order of arrival, so that a test can count them as well as read
// them.
struct FakeCrash : Tamrook::ThirdParty::ICrashReporter {
    std::vector<std::string> reports;
    void LogException(const std::string& text) override { reports.push_back(text); }
};

// The tests share one pattern: put a document into the file cache, call Loaded(), then compare
// what the manager holds through Part() and count the lines in errors. The built-in documents
// serve as the baseline, so most tests load once before they change anything.
class PuzzlesManagerTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    // A reference into log, not a copy: errors.clear() empties the capture itself, and log has to
    // be declared before it.
    std::vector<std::string>& errors = log.errors;

    // Creates and initializes the manager on the first call and returns the existing instance
    // afterwards. A test can therefore set a field such as inventory before the first load.
    PuzzlesManager* manager() {
        if (!PuzzlesManager::instance()) {
            auto* m = Engine::GameObject::Create("PuzzlesManager")->AddComponent<PuzzlesManager>();
            m->Initialize();
        }
        return PuzzlesManager::instance();
    }
    // Runs a complete load on every call, on the same manager object. This is how a change in the
    // cache or the clock takes effect in a test.
    PuzzlesManager* Loaded() {
        manager()->LoadPuzzleDataSync();
        return manager();
    }

    // One part of what a load produced, as text: "main" (pack 0's id and puzzle count), "catalog"
    // (the other packs' ids), "bonus" (uids), "events" (titles).
    static std::string Part(const PuzzlesManager& m, const std::string& part) {
        std::string text;
        auto add = [&](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
        const auto& packs = m.PuzzlesPacks();
        if (part == "main" && !packs.empty())
            add(std::to_string(packs[0]->ID()) + ":" + std::to_string(packs[0]->puzzles.size()));
        // The part name is tested in the loop condition, so the loop is skipped for the other
        // parts. It starts at 1 because entry 0 is the main pack: packs 0, 9, 4 give "9,4", and a
        // main pack alone gives an empty text.
        for (size_t i = 1; part == "catalog" && i < packs.size(); ++i)
            add(std::to_string(packs[i]->ID()));
        if (part == "bonus")
            for (const auto& p : m.BonusLevels())
                add(p->uid);
        if (part == "events")
            for (const auto& e : m.Events().events)
                add(e.title);
        return text;
    }
};

TEST_F(PuzzlesManagerTest, BuiltInCatalogBuildsTheRecords) {
    PuzzlesManager& m = *Loaded();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto& packs = m.PuzzlesPacks();
    ASSERT_GE(packs.size(), 2u);
    EXPECT_EQ(packs[0]->ID(), 0) << "the main pack comes first";
    for (size_t i = 1; i < packs.size(); ++i)
        EXPECT_GT(packs[i]->ID(), 0);
    const auto& main = packs[0]->puzzles;
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(main[0]->uid, "pp0p1");
    EXPECT_EQ(main[0]->path, "sort/sort1");
    EXPECT_TRUE(main[0]->IsMainPuzzle);
    EXPECT_EQ(main[0]->difficulties.size(), 3u);
    EXPECT_TRUE(std::any_of(main.begin(), main.end(), [](const auto& p) { return p->IsForLives; }));

    const auto& nature = *packs[1];
    EXPECT_EQ(nature.name, "Nature");
    // Entries count from 0 and puzzle numbers from 1: entry 6 is puzzle 7, hence pp1p7 and
    // nature7.
    EXPECT_EQ(nature.puzzles[6]->uid, "pp1p7");
    EXPECT_EQ(nature.puzzles[6]->path, "collections/nature/nature7");
    EXPECT_EQ(nature.puzzles[6]->pack, 1);
    EXPECT_FALSE(nature.puzzles[6]->IsMainPuzzle);

    ASSERT_FALSE(m.BonusLevels().empty());
    const auto& bonus = *m.BonusLevels()[0];
    EXPECT_EQ(bonus.uid, "bonus1");
    EXPECT_EQ(bonus.path, "collections/bonus/bonus1");
    EXPECT_TRUE(bonus.IsBonusPuzzle);
    EXPECT_FALSE(bonus.BonusIndex.empty());
    EXPECT_FALSE(m.Events().events.empty());
    EXPECT_EQ(PlayerPrefs::GetString(Constants::ContentBuild), "quiltra-content-1");

    // Every pack's puzzles in pack order, the very same records.
    auto all = m.GetAllPuzzles();
    // The start value is size_t{0} because accumulate sums in the type of that value; a plain 0
    // would add up in int.
    size_t count = std::accumulate(packs.begin(), packs.end(), size_t{0},
                                   [](size_t n, const auto& p) { return n + p->puzzles.size(); });
    ASSERT_EQ(all.size(), count);
    EXPECT_EQ(all.front(), main.front());
    // The first entry after the main pack's records must open the next pack. With 60 main puzzles
    // that would be entry 60.
    EXPECT_EQ(all[main.size()], nature.puzzles[0]);
    EXPECT_EQ(all.back(), packs.back()->puzzles.back());
}

TEST_F(PuzzlesManagerTest, RemoteCopiesReplaceTheBuiltInOnesWholeOnlyWhenTheyReadWithAList) {
    // The entries of a braced list are evaluated from left to right, so Loaded() in the first one
    // has finished before the others read the manager. Moving it to a later entry would make the
    // earlier ones read a manager without data.
    const std::string builtIn[] = {Part(*Loaded(), "main"), Part(*manager(), "catalog"),
                                   Part(*manager(), "bonus"), Part(*manager(), "events")};
    const char* parts[] = {"main", "catalog", "bonus", "events"};
    struct Case {
        const char* key;
        int part;
        const char* text;
        const char* expected; // the part after the load; null: the built-in one
        size_t errorLines;
    };
    // Each key has three rows: a copy that replaces the built-in part, one that cannot be read,
    // and one that reads but has no entries in its list or no list at all. The last kind leaves
    // the built-in part in force without an error line. An unreadable copy costs one line, except
    // for events.
    const Case cases[] = {
        {"LevelsData", 0, R"({"puzzle_packs": [{"id": 0, "puzzles": [{"id": 1}, {"id": 2}]}]})", "0:2", 0},
        {"LevelsData", 0, R"({"puzzle_packs": [{"id": 0, "puzzles": "many"}]})", nullptr, 1},
        {"LevelsData", 0, R"({"content_build": "x", "puzzle_packs": []})", nullptr, 0},
        {"CollectionsData", 1, R"({"puzzle_packs": [{"id": 9, "name": "Remote"}, {"id": 4}]})", "9,4", 0},
        {"CollectionsData", 1, "{\"puzzle_packs\": [{\"id\": 9}", nullptr, 1},
        {"CollectionsData", 1, R"({"other": 1})", nullptr, 0},
        {"BonusList", 2, R"({"puzzles": [{"id": 42, "bonus_index": [3]}]})", "bonus42", 0},
        {"BonusList", 2, "not json", nullptr, 1},
        {"BonusList", 2, R"({"puzzles": []})", nullptr, 0},
        {"Events", 3, R"({"events": [{"date": "2027-05-01", "title": "Remote"}]})", "Remote", 0},
        {"Events", 3, R"({"events": [{"date": 5}]})", nullptr, 0}, // events fall back silently
        {"Events", 3, R"({"events": []})", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        ASSERT_TRUE(KestrimFileCacheModule::SaveToLocalCache(c.key, c.text));
        errors.clear();
        PuzzlesManager& m = *Loaded();
        // All four parts are compared for every row, which shows that a copy of one document
        // leaves the other three as they were.
        for (int part = 0; part < 4; ++part) {
            // The condition groups as (part == c.part && c.expected), so the remote text is
            // expected only for the row's own part and only if the row has one.
            const std::string expected = part == c.part && c.expected ? c.expected : builtIn[part];
            EXPECT_EQ(Part(m, parts[part]), expected) << parts[part];
        }
        // Fatal, because errors[0] is read below.
        ASSERT_EQ(errors.size(), c.errorLines);
        if (c.errorLines) {
            EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
        }
        // Without this the copy would still be in the cache for the next row, and the comparison
        // with the built-in parts would fail as soon as a row for another key began.
        KestrimFileCacheModule::RemoveData(c.key);
    }
}

// The reporter and the flag are both set before the load, because the report is made while the
// load runs. A lone "{" is unfinished JSON, so the copy is found in the cache but cannot be
// parsed.
TEST_F(PuzzlesManagerTest, UnreadableRemoteCopyIsReportedToCrashReportingOnceStarted) {
    auto crash = std::make_shared<FakeCrash>();
    Tamrook::ThirdParty::CrashReporting::SetReporter(crash);
    Tamrook::ThirdParty::ThirdPartyFlags::CLOUD_INITIALIZED = true;
    KestrimFileCacheModule::SaveToLocalCache(Constants::CollectionsData, "{");
    Loaded();
    ASSERT_EQ(crash->reports.size(), 1u);
    EXPECT_NE(crash->reports[0].find("CollectionsData"), std::string::npos);
}

TEST_F(PuzzlesManagerTest, UndecodableCacheFileLeavesTheBuiltInCopyInForce) {
    const std::string catalog = Part(*Loaded(), "catalog");
    // Written straight to the cache's file path, because SaveToLocalCache would store a
    // well-formed entry. The percent signs are outside the base64 alphabet, so the failure comes
    // at decoding, one step before the JSON is looked at.
    TestSupport::TempFolder::Write(KestrimFileCacheModule::FilePath(Constants::CollectionsData),
                                   "%% not base64\n");
    errors.clear();
    EXPECT_EQ(Part(*Loaded(), "catalog"), catalog);
    // Exactly one line: the manager treats the undecodable file as no copy and adds no report of
    // its own.
    ASSERT_EQ(errors.size(), 1u) << "the file cache's own line";
    EXPECT_NE(errors[0].find("CollectionsData"), std::string::npos) << errors[0];
}

TEST_F(PuzzlesManagerTest, MainLineDocumentContributesOnlyPackZeroAndItsContentBuild) {
    const std::string catalog = Part(*Loaded(), "catalog");
    // Pack 0 stands between two others, so it has to be found by its id and not by its position.
    KestrimFileCacheModule::SaveToLocalCache(
        Constants::LevelsData,
        R"({"content_build": "r2", "puzzle_packs": [{"id": 3}, {"id": 0, "puzzles": [{"id": 1}]}, {"id": 5}]})");
    PuzzlesManager& m = *Loaded();
    EXPECT_EQ(Part(m, "main"), "0:1");
    EXPECT_EQ(Part(m, "catalog"), catalog) << "packs 3 and 5 of the main-line document are skipped";
    EXPECT_EQ(PlayerPrefs::GetString(Constants::ContentBuild), "r2");

    // The load before left "r2" in the preference, so a missing key now proves that it was deleted
    // and not merely left unset. A pack 0 without puzzles is enough for the remote document to be
    // used.
    KestrimFileCacheModule::SaveToLocalCache(Constants::LevelsData, R"({"puzzle_packs": [{"id": 0}]})");
    Loaded();
    EXPECT_FALSE(PlayerPrefs::HasKey(Constants::ContentBuild))
        << "a main line without content_build deletes it";
}

TEST_F(PuzzlesManagerTest, OwnedPacksComeFromTheInventoryAndEveryLoadBuildsNewRecords) {
    auto inventory = std::make_shared<Core::Models::InventoryModel>();
    inventory->AddItem(Models::PuzzlesPackItemModel(2));
    inventory->Save();
    inventory->Load(); // what start-up does before the catalog load
    // Set before the load, so that the records built by it can answer whether a pack is owned.
    manager()->inventory = inventory;
    PuzzlesManager& m = *Loaded();
    // Searches the manager's present list on each call, so after a reload it returns the new
    // record. An id that is not in the catalog gives a null pointer.
    auto pack = [&](int id) {
        for (const auto& p : m.PuzzlesPacks())
            if (p->ID() == id) return p;
        return PuzzlesManager::PackPtr();
    };
    ASSERT_TRUE(pack(2) && pack(3));
    EXPECT_FALSE(pack(2)->IsFree);
    EXPECT_TRUE(pack(2)->IsPurchased()) << "in the inventory";
    EXPECT_TRUE(pack(3)->ForAds);
    EXPECT_FALSE(pack(3)->IsPurchased());
    EXPECT_TRUE(pack(1)->IsPurchased()) << "a free pack";

    // These pointers are kept across the second load to compare with the new ones. Code that holds
    // on to a record in the same way has one that is no longer in the catalog, and must look it up
    // again by id.
    auto before = pack(2);
    auto puzzleBefore = m.PuzzlesPacks()[0]->puzzles[0];
    m.LoadPuzzleDataSync();
    EXPECT_NE(pack(2), before);
    EXPECT_NE(m.PuzzlesPacks()[0]->puzzles[0], puzzleBefore);
    EXPECT_TRUE(pack(2)->IsPurchased());

    // After Dispose the manager object can still be asked, but it reports itself uninitialized and
    // holds no packs or bonus levels.
    m.Dispose();
    EXPECT_FALSE(m.IsInitialized());
    EXPECT_TRUE(m.PuzzlesPacks().empty());
    EXPECT_TRUE(m.BonusLevels().empty());
}

TEST_F(PuzzlesManagerTest, CurrentEventFollowsTheClock) {
    // "Long" runs from 1 March 10:00:00 to 11 March 10:00:00. "Short" has no duration and takes
    // the default of two days, so it ends on 6 March 10:00:00, inside "Long". The entry with the
    // unreadable date stands between them and must not stop the search.
    KestrimFileCacheModule::SaveToLocalCache(Constants::Events, R"({"events": [
        {"date": "2027-03-01T10:00:00", "title": "Long", "duration": 10},
        {"date": "someday", "title": "Broken"},
        {"date": "2027-03-04T10:00:00", "title": "Short"}]})");
    PuzzlesManager& m = *Loaded();
    struct Case {
        DateTime now;
        const char* title; // null: none runs
    };
    const Case cases[] = {
        {{2027, 3, 1, 9, 59, 59}, nullptr}, {{2027, 3, 1, 10, 0, 0}, "Long"},
        {{2027, 3, 4, 10, 0, 0}, "Short"}, // both run: the later entry wins
        {{2027, 3, 6, 10, 0, 0}, "Short"}, // the last second of "Short" (two days)
        {{2027, 3, 6, 10, 0, 1}, "Long"},   {{2027, 3, 11, 10, 0, 0}, "Long"},
        {{2027, 3, 11, 10, 0, 1}, nullptr},
    };
    for (const Case& c : cases) {
        Engine::Clock::SetNow(c.now);
        auto event = m.GetCurrentEvent();
        EXPECT_EQ(event ? event->title : "none", c.title ? c.title : "none")
            << "day " << c.now.Day() << " " << c.now.Hour() << ":" << c.now.Minute() << ":" << c.now.Second();
    }
}

TEST_F(PuzzlesManagerTest, BuiltInEventsRunInEveryWeekOf2027) {
    PuzzlesManager& m = *Loaded();
    // Steps of 7 days from 1 January test days 1, 8 and so on up to 365, which is 31 December at
    // midnight. The check after the loop covers the end of that last day.
    for (DateTime now{2027, 1, 1}; now.Year() == 2027; now = now.AddDays(7)) {
        Engine::Clock::SetNow(now);
        EXPECT_TRUE(m.GetCurrentEvent()) << "no event on day " << now.DayOfYear();
    }
    Engine::Clock::SetNow({2027, 12, 31, 23, 59, 59});
    EXPECT_TRUE(m.GetCurrentEvent());
}

TEST_F(PuzzlesManagerTest, DamagedBuiltInDocumentsNeverStopTheLoad) {
    TestSupport::TempFolder data;
    // The assets path is global state. It is put back right after the load and before the first
    // fatal check, since a failing ASSERT returns from the test and would leave later tests
    // reading the temporary folder.
    const std::string previous = Engine::Application::streamingAssetsPath();
    Engine::Application::SetStreamingAssetsPath(data.Path());
    // The four documents fail in different ways or not at all: an empty file, a field of the wrong
    // type, a good document, and a list where an object is expected.
    TestSupport::TempFolder::Write(data.File("Resources/Data/data.json"), "");
    TestSupport::TempFolder::Write(data.File("Resources/Data/collections.json"),
                                   R"({"puzzle_packs": [{"id": 2, "price": "cheap"}]})");
    TestSupport::TempFolder::Write(data.File("Resources/Data/bonuslist.json"),
                                   R"({"puzzles": [{"id": 3, "bonus_index": [4]}]})");
    TestSupport::TempFolder::Write(data.File("Resources/Data/events.json"), "[]");
    KestrimFileCacheModule::SaveToLocalCache(Constants::LevelsData, R"({"puzzle_packs": [{"id": 0}]})");
    PuzzlesManager& m = *Loaded();
    Engine::Application::SetStreamingAssetsPath(previous);

    // Only the first two give a line; the damaged events document is passed over silently, like a
    // damaged remote copy.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("local categories file is empty"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Data/collections.puzzle_packs[0].price"), std::string::npos) << errors[1];
    EXPECT_EQ(Part(m, "main"), "0:0") << "the remote main line still counts";
    // One bad price discards the whole catalog document, not just its pack.
    EXPECT_EQ(Part(m, "catalog"), "");
    EXPECT_EQ(Part(m, "bonus"), "bonus3");
    EXPECT_EQ(Part(m, "events"), "");
}

TEST_F(PuzzlesManagerTest, EveryLoadResetsTheDailyQuestsOnceTheirDayHasPassed) {
    using Core::Managers::AchievementsManager;
    Engine::Clock::SetNow({2027, 4, 10, 23, 0, 0});
    auto* achievements =
        Engine::GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
    achievements->Initialize();
    Loaded(); // the first load sets the timer for the coming midnight
    // With -1 as the default, the check below fails for a missing key as well as for a moment
    // already past.
    const float timer = PlayerPrefs::GetFloat(AchievementsManager::QuestsTimerKey, -1);
    EXPECT_GT(timer, AchievementsManager::UnixNow());
    achievements->AddQuestProgress(Models::QuestType::CompleteNPuzzles);
    // Fetches the quest anew on each call, so the value always belongs to the quests that are
    // current after the latest load.
    auto progress = [&] { return achievements->GetQuests().front()->progress; };
    ASSERT_EQ(achievements->GetQuests().front()->questType, Models::QuestType::CompleteNPuzzles);
    ASSERT_EQ(progress(), 1);

    Engine::Clock::SetNow({2027, 4, 10, 23, 59, 0});
    Loaded();
    EXPECT_EQ(progress(), 1) << "the same day";
    // Five minutes past midnight lies beyond the timer set by the first load, so this load resets
    // the progress and moves the timer on.
    Engine::Clock::SetNow({2027, 4, 11, 0, 5, 0});
    Loaded();
    EXPECT_EQ(progress(), 0) << "the day has passed";
    EXPECT_GT(PlayerPrefs::GetFloat(AchievementsManager::QuestsTimerKey, -1), timer);
}

TEST_F(PuzzlesManagerTest, PlayerPositionLivesInStoredPreferencesOnly) {
    EXPECT_EQ(PuzzlesManager::CurrentDifficulty(), 0);
    EXPECT_EQ(PuzzlesManager::CurrentMaxMainLevel(), 0);
    // The unset pack reads -1, which cannot be mistaken for the main pack's id 0.
    EXPECT_EQ(PuzzlesManager::CurrentLevelsPack(), -1);
    EXPECT_EQ(PuzzlesManager::CurrentLevelInPack(), 0);
    PuzzlesManager::SetCurrentMaxMainLevel(6);
    EXPECT_EQ(PuzzlesManager::CurrentMainLevel(), 6) << "unset: the furthest level";
    PuzzlesManager::SetCurrentMainLevel(2);
    PuzzlesManager::SetCurrentDifficulty(2);
    PuzzlesManager::SetCurrentLevelsPack(12);
    PuzzlesManager::SetCurrentLevelInPack(4);
    PlayerPrefs::Reload(); // every write was saved at once
    EXPECT_EQ(PuzzlesManager::CurrentMainLevel(), 2);
    EXPECT_EQ(PuzzlesManager::CurrentDifficulty(), 2);
    EXPECT_EQ(PuzzlesManager::CurrentLevelsPack(), 12);
    EXPECT_EQ(PuzzlesManager::CurrentLevelInPack(), 4);
    // Moving the current level back to 2 has left the furthest level at 6; the two are stored
    // separately.
    EXPECT_EQ(PuzzlesManager::CurrentMaxMainLevel(), 6);
    PlayerPrefs::SetInt(Constants::CurrentMainLevel, 9); // nothing cached: other writers are seen
    EXPECT_EQ(PuzzlesManager::CurrentMainLevel(), 9);
}

} // namespace
