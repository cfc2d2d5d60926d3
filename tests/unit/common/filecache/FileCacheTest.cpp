/*
 * Checks that texts saved under a key come back unchanged, and that bad files and failed saves are
 * told apart from missing ones. The tests save and load through KestrimFileCacheModule and look at
 * or plant the .dat files below userData in a temporary folder. The fixture listens to the log and
 * counts errors: a refused or failed save adds one, a load adds none and throws if the file is
 * unusable. The last test covers Base64 alone and needs no folder.
 */
#include "common/filecache/Base64.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using Tamrook::Cache::KestrimFileCacheModule;
namespace Base64 = Tamrook::Cache::Base64;
using TestSupport::TempFolder;

namespace {

class FileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener captures this, so TearDown has to remove it by its token before the fixture
        // is destroyed.
        token = Engine::Debug::AddListener([this](Engine::LogLevel level, const std::string&) {
            if (level == Engine::LogLevel::Error) ++errors;
        });
    }
    void TearDown() override { Engine::Debug::RemoveListener(token); }
    std::optional<std::string> Load(const std::string& key) {
        // Starts with a value, so a missing key passes as nullopt only if the module really clears
        // it.
        std::optional<std::string> json = "stale";
        KestrimFileCacheModule::LoadFromLocalCache(key, json);
        return json;
    }
    TempFolder data{true};
    int token = 0;
    int errors = 0;
};

} // namespace

TEST_F(FileCacheTest, SavedTextIsOneBase64LineAndLoadsBack) {
    ASSERT_TRUE(KestrimFileCacheModule::SaveToLocalCache("Demo", "abc"));
    // Three bytes give four Base64 characters without padding; the line break after them is part
    // of the file format.
    EXPECT_EQ(TempFolder::Read(data.File("userData/Demo.dat")), "YWJj\n");
    EXPECT_EQ(Load("Demo"), "abc");

    ASSERT_TRUE(KestrimFileCacheModule::SaveToLocalCache("Empty", ""));
    // An empty text still makes a file, holding just the line break. That is how an empty entry
    // differs from a missing one, which loads as nullopt.
    EXPECT_EQ(TempFolder::Read(data.File("userData/Empty.dat")), "\n");
    EXPECT_EQ(Load("Empty"), "");

    const std::string unicode = "{\"name\":\"Ünïcødé 漢字 🧩\"}";
    ASSERT_TRUE(KestrimFileCacheModule::SaveToLocalCache("Doc", unicode));
    EXPECT_EQ(Load("Doc"), unicode);
    EXPECT_TRUE(KestrimFileCacheModule::SaveIsExist("Doc"));
    KestrimFileCacheModule::RemoveData("Doc");
    EXPECT_FALSE(KestrimFileCacheModule::SaveIsExist("Doc"));
    EXPECT_EQ(errors, 0);
}

TEST_F(FileCacheTest, MissingKeyIsNoneAndCreatesNoFile) {
    EXPECT_EQ(Load("Never"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(data.File("userData/Never.dat")));
    EXPECT_EQ(errors, 0);
}

// A file that exists but holds no usable text is the caller's error to handle (it may have to
// keep the file aside), not a missing entry; the module itself logs nothing.
TEST_F(FileCacheTest, BadEntriesAreErrorsForTheCaller) {
    // The first three fail as Base64: foreign characters, padding before the last character, and
    // three characters where groups of four are needed. The last two decode well, but their bytes
    // aren't valid UTF-8: an overlong form and the surrogate U+D800.
    const std::pair<const char*, std::string> bad[] = {
        {"NotBase64", "!!!!\n"},
        {"BadPadding", "YW=j\n"},
        {"Truncated", "YWJ\n"},
        {"NotUtf8", Base64::Encode("\xC0\xAF ok") + "\n"}, // overlong '/'
        {"Surrogate", Base64::Encode("\xED\xA0\x80") + "\n"},
    };
    for (const auto& [key, content] : bad) {
        TempFolder::Write(data.File(std::string("userData/") + key + ".dat"), content);
        std::optional<std::string> json = "stale";
        EXPECT_THROW(KestrimFileCacheModule::LoadFromLocalCache(key, json), Tamrook::Cache::FileCacheError)
            << key;
        // The output is cleared even though the call throws, so a caller that catches the error
        // can't go on with an old value.
        EXPECT_EQ(json, std::nullopt) << key;
        EXPECT_EQ(TempFolder::Read(data.File(std::string("userData/") + key + ".dat")), content)
            << "the file is left as it is";
    }
    // A folder or a pipe in the place of a file is unreadable, and reading it does not block.
    std::filesystem::create_directories(data.File("userData/Folder.dat"));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(data.File("userData/Pipe.dat").c_str(), 0600), 0);
    for (const char* key : {"Folder", "Pipe"}) {
        std::optional<std::string> json;
        EXPECT_THROW(KestrimFileCacheModule::LoadFromLocalCache(key, json), Tamrook::Cache::FileCacheError)
            << key;
    }
    EXPECT_EQ(errors, 0);
    // Saving good text again makes the key usable.
    ASSERT_TRUE(KestrimFileCacheModule::SaveToLocalCache("NotBase64", "fixed"));
    EXPECT_EQ(Load("NotBase64"), "fixed");
}

TEST_F(FileCacheTest, TextThatIsNotUtf8IsNeverSaved) {
    ASSERT_TRUE(KestrimFileCacheModule::SaveToLocalCache("Events", "{}"));
    // The byte FF can't occur in UTF-8. The save is refused before the good text is touched, and
    // this one refusal is the one error counted.
    EXPECT_FALSE(KestrimFileCacheModule::SaveToLocalCache("Events", "{\"title\": \"\xFF\"}"));
    EXPECT_EQ(Load("Events"), "{}");
    EXPECT_EQ(errors, 1);
}

TEST_F(FileCacheTest, FailedSaveKeepsThePreviousTextAndSaysSo) {
    ASSERT_TRUE(KestrimFileCacheModule::SaveToLocalCache("InventoryData", "old"));
    Engine::AtomicFile::SetFailureHook(
        [](Engine::AtomicFile::Step s) { return s == Engine::AtomicFile::Step::Write; });
    EXPECT_FALSE(KestrimFileCacheModule::SaveToLocalCache("InventoryData", "new text that is longer"));
    // The hook isn't tied to the fixture, so it's taken off at once; left in place it would make
    // later saves fail too.
    Engine::AtomicFile::SetFailureHook({});
    EXPECT_EQ(Load("InventoryData"), "old");
    EXPECT_EQ(errors, 1);
}

TEST(Base64, MatchesTheStandardVectors) {
    // The vectors cover the three possible remainders: one spare byte ends in "==", two in "=",
    // none without padding. The last one gives its length, because a plain literal would end at
    // the zero byte; FF FE 00 splits into 63, 63, 56, 0, which is "//4A" and so uses the last
    // character of the alphabet.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00", 3), "//4A"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), plain);
    }
}
