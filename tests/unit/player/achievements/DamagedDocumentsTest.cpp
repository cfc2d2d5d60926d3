// Damaged definition and progress documents never stop loading: a clear log line, the damaged
// progress file kept aside under its own name with the time, defaults (or the sound records) in
// force, and the other document untouched.
#include "player/achievements/AchievementsManager.h"

#include "common/filecache/KestrimFileCacheModule.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <filesystem>

using Kestrim::Pazzim::Core::Managers::AchievementsManager;
using Kestrim::Pazzim::Models::AchievementType;
using Kestrim::Pazzim::Models::QuestType;
using Tamrook::Cache::KestrimFileCacheModule;

namespace {

// Stores broken or unusual achievement and quest documents, starts a manager over them, and checks
// which records it holds and what it logged. A test writes its document through the file cache or
// straight to disk, calls Load(), and then looks at the outcome through Progress(), Logged() and
// Aside(). The captured log is shared by the whole fixture and emptied at each Load(), so log
// checks speak for the latest start. A second Load() stands for the next run of the game and shows
// what the first one left on disk.
class DamagedDocumentsTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;

    AchievementsManager* Load() {
        // Errors left from the previous start would satisfy Logged() by accident and spoil the
        // checks for an empty log.
        log.errors.clear();
        // The previous manager goes before its successor is created, so two never work over the
        // same files. On the first call the pointer is null and there is nothing to destroy.
        if (manager) Engine::Object::DestroyImmediate(manager->gameObject());
        manager = Engine::GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
        manager->Initialize();
        return manager;
    }
    // Files kept aside for a key.
    std::vector<std::string> Aside(const std::string& key) const {
        std::vector<std::string> found;
        // rfind at position 0 can match only at the start of the name, so this is a prefix test:
        // the live "AchievementsProgresses.dat" does not count, nor does a file kept aside for
        // another key. Paths are returned as listed, ready for remove() or Read().
        for (const auto& file : Engine::Files::ListFiles(KestrimFileCacheModule::FolderPath(), false))
            if (std::filesystem::path(file).filename().string().rfind(key + ".dat.damaged-", 0) == 0)
                found.push_back(file);
        return found;
    }
    // A part of the message is enough, and its place among other errors does not matter.
    bool Logged(const std::string& part) const {
        for (const auto& e : log.errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    // Gives -1 when no achievement of the type is loaded, which cannot be mistaken for the real
    // progress of 0 that several cases expect.
    int Progress(AchievementType type) const {
        for (const auto& a : manager->GetAchievements())
            if (a->achievementType == type) return a->progress;
        return -1;
    }
    // Null until the first Load(), which has to come before Progress(), as that uses the pointer
    // unchecked.
    AchievementsManager* manager = nullptr;
};

// Each case goes through two starts: the first has to fall back and keep the damaged file aside,
// the second has to read without errors what one step of progress saved.
TEST_F(DamagedDocumentsTest, ProgressDocuments) {
    struct Case {
        const char* name;
        std::string text; // saved as the file's text; "!raw:" writes the bytes as they are
        int puzzles;      // CompleteNPuzzles progress loaded
        const char* logged;
    };
    // The sound neighbour in the "wrong types" case. Its extra "$id" field and the date with an
    // offset have to be accepted too.
    const std::string good =
        R"({"$id": 1, "id": 1, "grade": 0, "progress": 4, "lastDate": "2027-03-10T12:00:00.000+01:00"})";
    // Text broken as a whole loads nothing, while a bad record costs only itself. In "wrong types"
    // the sound record with progress 4 stays and the one whose grade is a word is counted as 1
    // unreadable record. The last two cases hold a single record, so losing it leaves 0.
    const std::vector<Case> cases = {
        {"not Base64", "!raw:@@@ not base64 @@@\n", 0, "cannot be decoded"},
        {"not JSON", "[{\"id\": 1,", 0, "is not JSON"},
        {"not a list", R"({"id": 1})", 0, "is not a list"},
        {"wrong types", "[" + good + R"(, {"id": 2, "grade": "one", "progress": 3, "lastDate": "x"}])", 4,
         "1 unreadable records"},
        {"a bad date", R"([{"id": 1, "grade": 0, "progress": 4, "lastDate": "yesterday"}])", 0, "not a date"},
        {"a negative grade", R"([{"id": 1, "grade": -1, "progress": 4, "lastDate": "2027-03-10T12:00:00Z"}])",
         0, "below 0"},
    };
    for (const Case& c : cases) {
        const std::string path = KestrimFileCacheModule::FilePath("AchievementsProgresses");
        // Each case expects exactly one file kept aside, so those of earlier cases have to go
        // first.
        for (const auto& old : Aside("AchievementsProgresses"))
            std::filesystem::remove(old);
        // Bytes that fail at decoding can only be placed by going round the cache's own writer;
        // substr(5) drops the five characters of the "!raw:" mark.
        if (c.text.rfind("!raw:", 0) == 0)
            TestSupport::TempFolder::Write(path, c.text.substr(5));
        else
            KestrimFileCacheModule::SaveToLocalCache("AchievementsProgresses", c.text);
        // Sound in every case and written anew each time, so the expected quest progress of 2 does
        // not depend on the round before.
        KestrimFileCacheModule::SaveToLocalCache("QuestsProgresses",
                                                 R"([{"id": 1, "progress": 2, "completed": false}])");
        Load();
        EXPECT_EQ(Progress(AchievementType::CompleteNPuzzles), c.puzzles) << c.name;
        // The check can fail with nothing logged at all, so back() must not be called on an empty
        // list.
        EXPECT_TRUE(Logged(c.logged)) << c.name << ": " << (log.errors.empty() ? "" : log.errors.back());
        // Fatal, because the next line takes element 0.
        ASSERT_EQ(Aside("AchievementsProgresses").size(), 1u) << c.name;
        EXPECT_NE(TestSupport::TempFolder::Read(Aside("AchievementsProgresses")[0]).size(), 0u) << c.name;
        EXPECT_EQ(manager->GetQuests().at(0)->progress, 2) << c.name << ": the other document is untouched";

        // Play goes on, and the next run reads what this one saved.
        manager->AddAchievementProgress(AchievementType::CompleteNPuzzles);
        Engine::PlayerPrefs::Save();
        Load();
        // One step on top of what was loaded: 0 becomes 1, and 4 becomes 5 in the "wrong types"
        // case.
        EXPECT_EQ(Progress(AchievementType::CompleteNPuzzles), c.puzzles + 1) << c.name;
        EXPECT_TRUE(log.errors.empty()) << c.name << ": " << (log.errors.empty() ? "" : log.errors.front());
    }
}

// The first start drops record 2 and keeps record 1. Since Load() empties the log, silence after
// the second start means the bad record is gone from the file; had the first start not saved, the
// same error would come back.
TEST_F(DamagedDocumentsTest, SoundRecordsOfAPartlyDamagedFileAreSavedAtOnce) {
    KestrimFileCacheModule::SaveToLocalCache(
        "AchievementsProgresses",
        R"([{"id": 1, "grade": 1, "progress": 2, "lastDate": "2027-03-10T12:00:00Z"}, {"id": 2, "grade": true}])");
    Load();
    Load(); // a second start without any step in between
    EXPECT_EQ(Progress(AchievementType::CompleteNPuzzles), 2);
    EXPECT_TRUE(log.errors.empty());
}

// A remote document is refused as a whole: one faulty grade list brings all five built-in
// achievements back.
TEST_F(DamagedDocumentsTest, RemoteDefinitionsThatAreNotSoundGiveWayToTheBuiltInOnes) {
    const std::string grade = R"({"required": 5, "reward": 10})";
    // Wraps bare fields into a document with one achievement of id 1: the fields
    // "achievementType": 1, "grades": [] become {"achievements": [{"id": 1, "achievementType": 1,
    // "grades": []}]}.
    auto one = [&](const std::string& fields) { return R"({"achievements": [{"id": 1, )" + fields + "}]}"; };
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    // The damage moves inwards from the text to the list, a field's type, its value, the grade
    // list and a number inside a grade. Each document is sound up to its own fault, so that
    // fault's message has to appear.
    const std::vector<Case> cases = {
        {"not JSON", "{achievements", "is not JSON"},
        {"no list", R"({"achievements": 5})", "no \"achievements\" list"},
        {"wrong types", one(R"("achievementType": "one", "grades": [)" + grade + "]"),
         "not a 32-bit whole number"},
        {"unknown type", one(R"("achievementType": 9, "grades": [)" + grade + "]"), "is unknown"},
        {"empty grade list", one(R"("achievementType": 1, "grades": [])"), "not a list of grades"},
        {"a grade of nothing", one(R"("achievementType": 1, "grades": [{"required": 0, "reward": 10}])"),
         "above 0"},
    };
    for (const Case& c : cases) {
        KestrimFileCacheModule::SaveToLocalCache("Achievements", c.text);
        Load();
        EXPECT_TRUE(Logged(c.logged)) << c.name;
        EXPECT_TRUE(Logged("the built-in ones are used")) << c.name;
        EXPECT_EQ(manager->GetAchievements().size(), 5u) << c.name << ": the five shipped achievements";
    }
    // A sound remote copy replaces the built-in one.
    KestrimFileCacheModule::SaveToLocalCache(
        "Achievements", one(R"("achievementType": 2, "key": "remote", "grades": [)" + grade + "]"));
    Load();
    // One achievement, not six: the remote list replaces the built-in one and is not merged with
    // it. This also proves that the cached copy is read at all.
    ASSERT_EQ(manager->GetAchievements().size(), 1u);
    EXPECT_EQ(manager->GetAchievements()[0]->key, "remote");
    EXPECT_TRUE(log.errors.empty());
}

// Nothing stands behind the built-in file, so an unreadable one leaves no achievements and a
// readable one loses just its bad records. In the last case the entry with id 2 is dropped and two
// remain; the message says "record 1" because it counts from 0.
TEST_F(DamagedDocumentsTest, DamagedBuiltInDefinitionsLoseOnlyTheirBadRecords) {
    // The assets path is shared by the whole process, so it is remembered here and put back at the
    // end. The checks in between are non-fatal, so a failed one does not skip that.
    const std::string shipped = Engine::Application::streamingAssetsPath();
    TestSupport::TempFolder data;
    Engine::Application::SetStreamingAssetsPath(data.Path());
    const std::string file = data.Path() + "/Resources/Data/achievements.json";
    struct Case {
        const char* name;
        std::string text;
        size_t kept;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0, "local achievements file is empty"},
        {"not JSON", "{", 0, "is not JSON"},
        {"one bad record", R"({"achievements": [
           {"id": 1, "achievementType": 1, "grades": [{"required": 5, "reward": 10}]},
           {"id": 2, "achievementType": 2, "grades": []},
           {"id": 3, "achievementType": 3, "grades": [{"required": 1, "reward": 10}]}]})",
         2, "record 1: \"grades\" is not a list of grades; the record is left out"},
    };
    for (const Case& c : cases) {
        TestSupport::TempFolder::Write(file, c.text);
        Load();
        EXPECT_EQ(manager->GetAchievements().size(), c.kept) << c.name;
        EXPECT_TRUE(Logged(c.logged)) << c.name << ": " << (log.errors.empty() ? "" : log.errors.back());
        // In the first two cases this also asks a manager that holds no achievements.
        EXPECT_EQ(manager->HasCompleted(), 0) << c.name;
    }
    Engine::Application::SetStreamingAssetsPath(shipped);
}

// With two quests of one type there is no telling which one a step belongs to, so it is dropped
// with an error and both stay at 0.
TEST_F(DamagedDocumentsTest, TwoDefinitionsOfOneTypeDropTheirSteps) {
    KestrimFileCacheModule::SaveToLocalCache("Quests", R"({"quests": [
      {"id": 1, "questType": 3, "key": "a", "reward": 10, "required": 2},
      {"id": 2, "questType": 3, "key": "b", "reward": 10, "required": 2}]})");
    Load();
    manager->AddQuestProgress(QuestType::UseNHints);
    EXPECT_TRUE(Logged("two quests of the type UseNHints"));
    EXPECT_EQ(manager->GetQuests()[0]->progress, 0);
    EXPECT_EQ(manager->GetQuests()[1]->progress, 0);
}

TEST_F(DamagedDocumentsTest, BuiltInFilesArePresentAndSound) {
    Load();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    ASSERT_EQ(manager->GetAchievements().size(), 5u);
    for (const auto& a : manager->GetAchievements())
        EXPECT_EQ(a->grades.size(), 5u) << a->key;
    EXPECT_EQ(manager->GetQuests().size(), 4u);
}

} // namespace
