/*
 * Checks the preferences store against real files in temporary folders: most tests set values,
 * save, and open a second PrefsStore on the same path, so that what is compared came from disk and
 * not from the first object's memory. LogCapture collects the errors, and their number is part of
 * the check. The failure tests bring about real trouble or use a hook in AtomicFile, then compare
 * the file's bytes and the folder's listing with what was there before. The last test goes through
 * the static PlayerPrefs, where Reload plays the part of a restart.
 */
#include "engine/core/Log.h"
#include "engine/files/DamagedCopies.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Engine::PrefsStore;
using TestSupport::LogCapture;
using TestSupport::TempFolder;

namespace {

// Sorted because directory_iterator gives entries in no fixed order. Comparing the whole listing
// catches a stray file whatever its name.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PrefsStore, ValuesSurviveARestartWithTheirTypes) {
    TempFolder folder;
    const std::string file = folder.File("prefs.json");
    {
        PrefsStore prefs(file);
        prefs.SetInt("UserCoins", 250);
        prefs.SetInt("Negative", -7);
        prefs.SetFloat("RateUpTimer", 12.25f);
        prefs.SetFloat("Tiny", 0.1f);
        prefs.SetString("LastAppVer", "1.2.3");
        prefs.SetString("Unicode", "Grüße \"quoted\" 日本");
        prefs.SetInt("Deleted", 1);
        prefs.DeleteKey("Deleted");
        ASSERT_TRUE(prefs.Save());
    }
    PrefsStore again(file);
    EXPECT_EQ(again.GetInt("UserCoins"), 250);
    EXPECT_EQ(again.GetInt("Negative"), -7);
    EXPECT_EQ(again.GetFloat("RateUpTimer"), 12.25f);
    // 0.1f has no exact binary form: equality holds only if the saved digits suffice to give the
    // same float back.
    EXPECT_EQ(again.GetFloat("Tiny"), 0.1f);
    EXPECT_EQ(again.GetString("LastAppVer"), "1.2.3");
    EXPECT_EQ(again.GetString("Unicode"), "Grüße \"quoted\" 日本");
    EXPECT_FALSE(again.HasKey("Deleted"));
    EXPECT_FALSE(again.IsDirty());
}

TEST(PrefsStore, DefaultsAndTypeMismatches) {
    TempFolder folder;
    PrefsStore prefs(folder.File("prefs.json"));
    EXPECT_EQ(prefs.GetInt("missing", 3), 3);
    EXPECT_EQ(prefs.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("missing", "x"), "x");
    EXPECT_EQ(prefs.GetString("missing"), "");
    // A key read as another type than it was written gives the default, and the last write decides the type.
    prefs.SetInt("k", 5);
    EXPECT_EQ(prefs.GetString("k", "d"), "d");
    EXPECT_EQ(prefs.GetFloat("k", 2.0f), 2.0f);
    // The key must stop being an int here, or GetInt would still find the 5.
    prefs.SetString("k", "text");
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_TRUE(prefs.HasKey("k"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("k"));
}

TEST(PrefsStore, InfiniteFloatsAreRefusedAndTheOldValueKept) {
    TempFolder folder;
    LogCapture log;
    const std::string file = folder.File("prefs.json");
    PrefsStore prefs(file);
    prefs.SetFloat("Timer", 2.5f);
    // JSON has no number for an infinity or NaN, so none of these could come back from the file.
    // Each of the three calls logs one error and leaves 2.5 in place.
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()})
        prefs.SetFloat("Timer", bad);
    EXPECT_EQ(log.errors.size(), 3u);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PrefsStore(file).GetFloat("Timer"), 2.5f);
    EXPECT_EQ(log.errors.size(), 3u) << "the saved file reads back without damage";
}

TEST(PrefsStore, SaveWritesOnlyWhenChanged) {
    TempFolder folder;
    const std::string file = folder.File("prefs.json");
    PrefsStore prefs(file);
    // True here means that nothing was left to store, not that a file was written.
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing written";
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    // Parsed directly and not through a second store, which pins the layout on disk: ints sit in
    // an object of their own, by key.
    auto doc = nlohmann::json::parse(TempFolder::Read(file));
    EXPECT_EQ(doc["ints"]["a"], 1);
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.IsDirty()) << "writing the same value is no change";
}

TEST(PrefsStore, InterruptedSaveKeepsThePreviousFile) {
    TempFolder folder;
    LogCapture log;
    const std::string file = folder.File("prefs.json");
    PrefsStore prefs(file);
    prefs.SetInt("UserCoins", 100);
    ASSERT_TRUE(prefs.Save());
    const std::string before = TempFolder::Read(file);

    for (auto step : {Engine::AtomicFile::Step::Open, Engine::AtomicFile::Step::Write,
                      Engine::AtomicFile::Step::Sync, Engine::AtomicFile::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Returning true makes that step fail, and the steps before it run as usual: at Rename the
        // temporary file is already written and must still be removed. The hook stays set after
        // this pass, so it holds step by value.
        Engine::AtomicFile::SetFailureHook([step](Engine::AtomicFile::Step s) { return s == step; });
        // Counts on from the value in memory, not the one on disk: the four passes take it from
        // 100 to 104 while the file stays at 100, and the save after the loop stores 104.
        prefs.SetInt("UserCoins", prefs.GetInt("UserCoins") + 1);
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(prefs.IsDirty()) << "a failed save is retried by the next one";
        EXPECT_EQ(TempFolder::Read(file), before);
        EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"prefs.json"}) << "no temporary file left";
        EXPECT_EQ(PrefsStore(file).GetInt("UserCoins"), 100);
    }
    EXPECT_EQ(log.errors.size(), 4u);
    // The hook belongs to the process and not to this store; left in place it would fail later
    // saves too.
    Engine::AtomicFile::SetFailureHook(nullptr);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PrefsStore(file).GetInt("UserCoins"), 104);
}

// A damaged file is copied aside and what could be read is on disk at once: a kill before the
// next save loses nothing that was readable.
TEST(PrefsStore, DamagedFilesAreKeptAsideAndTheReadableEntriesSavedAtOnce) {
    struct Case {
        const char* name;
        std::string content;
        int expectedCoins; // what survives
    };
    // The first four do not parse to an object, so nothing survives, not even the 5 or the 7 that
    // stands before the break. The 100000 open brackets would exhaust the stack of a parser that
    // recurses once per level. The last three parse and lose only the bad entries: 99999999999 is
    // past the int maximum of 2147483647, and 1e300 past the float maximum of about 3.4e38.
    const Case cases[] = {
        {"half written", "{\"ints\": {\"UserCoins\": 5", 0},
        {"not JSON", "\x01\x02garbage", 0},
        {"JSON but not an object", "[1,2,3]", 0},
        {"nested far too deep", "{\"ints\": {\"UserCoins\": 7}, \"x\": " + std::string(100000, '[') + "}", 0},
        {"one entry of the wrong type", R"({"ints":{"UserCoins":7,"Bad":"x"},"strings":{"s":3}})", 7},
        {"int out of range", R"({"ints":{"UserCoins":7,"Big":99999999999}})", 7},
        {"float out of range", R"({"ints":{"UserCoins":7},"floats":{"Big":1e300}})", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        LogCapture log;
        const std::string file = folder.File("prefs.json");
        TempFolder::Write(file, c.content);
        {
            PrefsStore prefs(file);
            EXPECT_EQ(prefs.GetInt("UserCoins"), c.expectedCoins);
            EXPECT_FALSE(prefs.IsDirty()) << "the readable entries are saved at once";
        } // no save of our own: as if the game were killed here
        // One error for the file, not one per entry: the case with text under ints also has a
        // number under strings.
        ASSERT_EQ(log.errors.size(), 1u);
        const auto copies = Engine::Files::DamagedCopies(file);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(log.errors[0].find("kept it as " + copies[0]), std::string::npos) << log.errors[0];
        EXPECT_EQ(TempFolder::Read(copies[0]), c.content) << "the damaged file is kept unchanged";
        PrefsStore again(file);
        EXPECT_EQ(again.GetInt("UserCoins"), c.expectedCoins);
        EXPECT_EQ(log.errors.size(), 1u) << "the file on disk is whole again";
    }
}

// A file that is there but cannot be read is never replaced: the run goes on with defaults and
// stores nothing, which the log says once. Reading a pipe does not hang.
TEST(PrefsStore, AFileThatCannotBeReadIsLeftInPlaceAndNeverOverwritten) {
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a plain open in the store would stop the test for good.
    const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
        {"a folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TempFolder folder;
        LogCapture log;
        const std::string file = folder.File("prefs.json");
        make(file);
        PrefsStore prefs(file);
        EXPECT_EQ(prefs.GetInt("UserCoins", 11), 11);
        prefs.SetInt("UserCoins", 50);
        EXPECT_FALSE(prefs.Save());
        prefs.SetInt("UserCoins", 60);
        EXPECT_FALSE(prefs.Save());
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("this run's changes cannot be stored"), std::string::npos)
            << log.errors[0];
        EXPECT_FALSE(std::filesystem::is_regular_file(file)) << "what was there is still there";
        // Unlike a damaged file, this one gets no copy beside it.
        EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"prefs.json"});
    }
}

TEST(PrefsStore, TextThatIsNotUtf8IsRefusedAndTheFileStaysReadable) {
    TempFolder folder;
    LogCapture log;
    const std::string file = folder.File("prefs.json");
    PrefsStore prefs(file);
    prefs.SetString("PlayerName", "Zoë");
    // 0xEB opens a three-byte sequence in UTF-8, but the string ends there. The refusal leaves the
    // earlier value in place.
    prefs.SetString("PlayerName", "Zo\xEB");      // Latin-1, not UTF-8
    // C0 AF would spell the slash, 0x2F, in two bytes where UTF-8 allows only the shortest form.
    // The key had no value before, so it must not exist afterwards.
    prefs.SetString("ab_group", "sort:\xC0\xAF"); // an overlong form
    prefs.SetInt(std::string("key\xFF"), 1);      // keys too
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_EQ(prefs.GetString("PlayerName"), "Zoë");
    EXPECT_FALSE(prefs.HasKey("ab_group"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PrefsStore(file).GetString("PlayerName"), "Zoë");
    EXPECT_EQ(log.errors.size(), 3u);
}

// Past the process's file-size limit a save fails like any other failed write, instead of the
// signal ending the program.
TEST(PrefsStoreDeathTest, SavingPastTheFileSizeLimitFailsAndKeepsTheOldFile) {
    TempFolder folder;
    const std::string file = folder.File("prefs.json");
    {
        PrefsStore prefs(file);
        prefs.SetString("LastAppVer", "0.1.0");
        ASSERT_TRUE(prefs.Save());
    }
    const std::string before = TempFolder::Read(file);
    auto saveBigUnderALimit = [&file] {
        Engine::Debug::SetQuiet(true);
        rlimit limit{};
        // Lowered only in the child process that EXPECT_EXIT starts, because an ordinary process
        // cannot raise its hard limit again. The 10000 characters do not fit in 4096 bytes, and
        // the write that crosses the limit raises SIGXFSZ, which by default ends the process. Exit
        // code 0 therefore says two things: the signal did not kill the child, and Save returned
        // false.
        limit.rlim_cur = limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        PrefsStore prefs(file);
        prefs.SetString("Big", std::string(10000, 'x'));
        ::_exit(prefs.Save() ? 1 : 0); // no static destructors: the parent's threads are not here
    };
    EXPECT_EXIT(saveBigUnderALimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(TempFolder::Read(file), before);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"prefs.json"}) << "no temporary file left";
}

TEST(PlayerPrefs, ReadsTheDataFolderAgainAfterARestart) {
    TempFolder folder(true);
    // PlayerPrefs is static and may still hold what an earlier test set; Reload makes it start
    // from this folder, which has no file yet.
    Engine::PlayerPrefs::Reload();
    Engine::PlayerPrefs::SetString("LastAppVer", "0.1.0");
    // In spite of its name this key is set before the save and comes back; the one set after the
    // save is lost.
    Engine::PlayerPrefs::SetInt("unsaved", 1);
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    Engine::PlayerPrefs::SetInt("after save", 1);
    Engine::PlayerPrefs::Reload();
    EXPECT_EQ(Engine::PlayerPrefs::GetString("LastAppVer"), "0.1.0");
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("unsaved"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("after save")) << "changes after the last save are not on disk";
    EXPECT_TRUE(std::filesystem::exists(folder.File("prefs.json")));
    Engine::PlayerPrefs::Reload();
}

} // namespace
