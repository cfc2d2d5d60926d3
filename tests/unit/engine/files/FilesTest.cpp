#include "engine/files/Files.h"
#include "engine/core/MainThread.h"
#include "engine/prefs/AtomicFile.h"
#include "support/MainThreadPump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

Files::Bytes B(const std::string& s) {
    return {s.begin(), s.end()};
}

} // namespace

TEST(Files, AsyncWritesRunInOrderAndCompleteOnMainThread) {
    MainThread::MarkMain();
    TestSupport::TempFolder folder;
    const std::string path = folder.File("deep/er/f");
    std::vector<std::string> order;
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
    EXPECT_EQ(*read, B("second"));
}

TEST(Files, FailuresReportReasonsAndKeepTheOldFile) {
    MainThread::MarkMain();
    TestSupport::TempFolder folder;
    const std::string path = folder.File("keep");
    ASSERT_TRUE(Files::WriteAllBytes(path, B("old")));

    AtomicFile::SetFailureHook([](AtomicFile::Step s) { return s == AtomicFile::Step::Write; });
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
    EXPECT_TRUE(Files::ListFiles(dir, true).empty());
    ASSERT_TRUE(Files::CreateDirectories(dir + "/sub"));
    ASSERT_TRUE(Files::WriteAllBytes(dir + "/b", B("1")));
    ASSERT_TRUE(Files::WriteAllBytes(dir + "/sub/a", B("")));
    EXPECT_EQ(Files::ListFiles(dir, false), (std::vector<std::string>{dir + "/b"}));
    EXPECT_EQ(Files::ListFiles(dir, true), (std::vector<std::string>{dir + "/b", dir + "/sub/a"}));
    EXPECT_EQ(Files::ReadAllBytes(dir + "/sub/a")->size(), 0u);
    EXPECT_TRUE(Files::DeleteFile(dir + "/b"));
    EXPECT_TRUE(Files::DeleteFile(dir + "/b")); // already gone
    EXPECT_FALSE(Files::Exists(dir + "/b"));
    EXPECT_TRUE(Files::DeleteDirectory(dir));
    EXPECT_FALSE(Files::Exists(dir));
}
