/*
 * Runs the file helpers against real temporary folders, covering queued writes and reads, atomic
 * replacement, listing and deleting, size limits and the copies kept of damaged files.
 * Asynchronous calls do their work elsewhere and hand their callbacks to the main thread, so a
 * test marks its thread as main and pumps until the callback has run. The callbacks capture
 * locals, which makes that wait necessary before a test returns. The failure hook, the clock and
 * the time zone are shared by the process and are set back after use.
 */
#include "engine/files/Files.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/files/DamagedCopies.h"
#include "engine/prefs/AtomicFile.h"
#include "support/MainThreadPump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Engine;

namespace {

Files::Bytes B(const std::string& s) {
    return {s.begin(), s.end()};
}

} // namespace

TEST(Files, AsyncWritesRunInOrderAndCompleteOnMainThread) {
    MainThread::MarkMain();
    TestSupport::TempFolder folder;
    // Neither "deep" nor "deep/er" exists yet, so the first write also has to create the folders.
    const std::string path = folder.File("deep/er/f");
    std::vector<std::string> order;
    // The error is empty on success, so the entry is exactly "w1"; any failure text would be
    // appended and break the comparison below.
    Files::WriteAllBytesAsync(path, B("first"), [&](std::string e) { order.push_back("w1" + e); });
    Files::WriteAllBytesAsync(path, B("second"), [&](std::string e) {
        EXPECT_TRUE(MainThread::IsMainThread());
        order.push_back("w2" + e);
    });
    std::optional<Files::Bytes> read;
    Files::ReadAllBytesAsync(path, [&](std::optional<Files::Bytes> data, std::string) {
        read = std::move(data);
        order.push_back("r");
    });
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"w1", "w2", "r"}));
    ASSERT_TRUE(read);
    // The read was queued last and sees the second write's bytes, so it neither overtook the
    // writes nor caught a half-finished file.
    EXPECT_EQ(*read, B("second"));
}

TEST(Files, TheTemporaryFilesOfWritesACrashCutShortAreRemovedFolderByFolder) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(Files::WriteAllBytes(folder.File("prefs.json"), B("{}")));
    for (const char* name : {"prefs.json.tmp", "fb.data.tmp", "sub/entry.dat.tmp"})
        TestSupport::TempFolder::Write(folder.File(name), "half");
    TestSupport::TempFolder::Write(folder.File("notes.tmp.txt"), "not a temporary file");
    // The two names ending in ".tmp" directly in the folder are counted; "notes.tmp.txt" has it
    // only in the middle.
    EXPECT_EQ(AtomicFile::RemoveLeftovers(folder.Path()), 2);
    EXPECT_FALSE(Files::Exists(folder.File("prefs.json.tmp")));
    EXPECT_FALSE(Files::Exists(folder.File("fb.data.tmp")));
    EXPECT_EQ(*Files::ReadAllBytes(folder.File("prefs.json")), B("{}")) << "the whole files stay";
    EXPECT_TRUE(Files::Exists(folder.File("notes.tmp.txt")));
    EXPECT_TRUE(Files::Exists(folder.File("sub/entry.dat.tmp"))) << "only that folder";
    // A missing folder counts as nothing to remove.
    EXPECT_EQ(AtomicFile::RemoveLeftovers(folder.File("absent")), 0);
}

TEST(Files, FailuresReportReasonsAndKeepTheOldFile) {
    MainThread::MarkMain();
    TestSupport::TempFolder folder;
    const std::string path = folder.File("keep");
    ASSERT_TRUE(Files::WriteAllBytes(path, B("old")));

    // Makes the write step fail. The hook stays in place until the callback has come, because the
    // write runs later and would succeed if the hook were cleared right after the call.
    AtomicFile::SetFailureHook([](AtomicFile::Step s) { return s == AtomicFile::Step::Write; });
    // Starts as a word that no outcome is expected to give; an empty string would mean success and
    // could not tell "not finished" from "finished".
    std::string writeError = "none";
    Files::WriteAllBytesAsync(path, B("new and longer"), [&](std::string e) { writeError = e; });
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return writeError != "none"; }));
    AtomicFile::SetFailureHook({});
    EXPECT_FALSE(writeError.empty());
    EXPECT_EQ(*Files::ReadAllBytes(path), B("old"));

    bool called = false;
    std::string readError;
    Files::ReadAllBytesAsync(folder.File("absent"), [&](std::optional<Files::Bytes> d, std::string e) {
        EXPECT_FALSE(d);
        readError = e;
        called = true;
    });
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return called; }));
    EXPECT_NE(readError.find("absent"), std::string::npos);
}

TEST(Files, SyncHelpersListDeleteAndCreate) {
    TestSupport::TempFolder folder;
    const std::string dir = folder.File("cache");
    // Listing a folder that does not exist gives an empty list.
    EXPECT_TRUE(Files::ListFiles(dir, true).empty());
    ASSERT_TRUE(Files::CreateDirectories(dir + "/sub"));
    ASSERT_TRUE(Files::WriteAllBytes(dir + "/b", B("1")));
    ASSERT_TRUE(Files::WriteAllBytes(dir + "/sub/a", B("")));
    // Without recursion the subfolder is neither entered nor listed itself; the results carry the
    // folder's path as it was passed in.
    EXPECT_EQ(Files::ListFiles(dir, false), (std::vector<std::string>{dir + "/b"}));
    EXPECT_EQ(Files::ListFiles(dir, true), (std::vector<std::string>{dir + "/b", dir + "/sub/a"}));
    // An empty file reads as a present value of size 0, which differs from the empty optional of a
    // failed read.
    EXPECT_EQ(Files::ReadAllBytes(dir + "/sub/a")->size(), 0u);
    EXPECT_TRUE(Files::DeleteFile(dir + "/b"));
    EXPECT_TRUE(Files::DeleteFile(dir + "/b")); // already gone
    EXPECT_FALSE(Files::Exists(dir + "/b"));
    // "sub/a" is still inside, so the folder is removed together with its contents.
    EXPECT_TRUE(Files::DeleteDirectory(dir));
    EXPECT_FALSE(Files::Exists(dir));
}

TEST(Files, OnlyRegularFilesWithinTheLimitAreRead) {
    TestSupport::TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    ASSERT_TRUE(Files::CreateDirectories(folder.File("dir")));
    ASSERT_TRUE(Files::WriteAllBytes(folder.File("ten"), B("0123456789")));
    const struct {
        std::string path;
        uint64_t limit;
        const char* reason;
    } refused[] = {
        {folder.File("pipe"), UINT64_MAX, "not a regular file"}, // and no waiting for a writer
        {folder.File("dir"), UINT64_MAX, "not a regular file"},
        {"/dev/zero", UINT64_MAX, "not a regular file"},
        {folder.File("ten"), 9, "larger than 9 bytes"},
    };
    for (const auto& c : refused) {
        std::string error;
        EXPECT_FALSE(Files::ReadAllBytes(c.path, &error, c.limit)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The limit is inclusive: ten bytes pass with a limit of 10 and were refused above with 9.
    EXPECT_EQ(Files::ReadAllBytes(folder.File("ten"), nullptr, 10), B("0123456789"));
}

// Damaged files kept aside never overwrite each other, and only the newest few stay.
TEST(Files, DamagedCopiesGetTheirOwnNamesAndOnlyTheNewestStay) {
    TestSupport::TempFolder folder;
    const std::string path = folder.File("prefs.json");
    // A fixed zone and a frozen clock make the time stamps in the names exact to the millisecond.
    Clock::SetTimeZone("UTC");
    Clock::SetNow(DateTime(2027, 1, 31, 23, 59, 0, 125, DateTimeKind::Local));
    std::vector<std::string> made;
    for (int i = 1; i <= Files::DamagedCopiesKept + 2; ++i) {
        ASSERT_TRUE(Files::WriteAllBytes(path, B("damaged " + std::to_string(i))));
        auto copy = Files::KeepDamagedCopy(path);
        ASSERT_TRUE(copy);
        made.push_back(*copy);
        // Copies 1 and 2 share the stamp .125 and collide; after this step of one millisecond the
        // later ones start from .126.
        if (i == 2) Clock::Advance(0.001);
    }
    Clock::UseSystemClock();
    Clock::SetTimeZone("");
    EXPECT_EQ(made[0], path + ".damaged-20270131-235900.125");
    EXPECT_EQ(made[1], path + ".damaged-20270131-235900.125-2") << "the same millisecond: a counter";
    EXPECT_EQ(made[2], path + ".damaged-20270131-235900.126");
    // The last entries of made, in the order they were created; two more copies were made than are
    // kept, so the first two must be gone.
    const std::vector<std::string> kept(made.end() - Files::DamagedCopiesKept, made.end());
    EXPECT_EQ(Files::DamagedCopies(path), kept) << "the newest, oldest first";
    // Checks the contents against the numbers written: with five made and three kept, i = 0 gives
    // 5 - 3 + 0 + 1, so the oldest remaining copy holds "damaged 3".
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(*Files::ReadAllBytes(kept[i]),
                  B("damaged " + std::to_string(made.size() - kept.size() + i + 1)));
    EXPECT_EQ(*Files::ReadAllBytes(path), B("damaged 5")) << "the file itself is left as it is";

    std::string error;
    EXPECT_FALSE(Files::KeepDamagedCopy(folder.File("absent"), &error));
    EXPECT_FALSE(error.empty());
}
