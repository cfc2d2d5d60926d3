/*
 * Checks how the picture addresses for puzzles, packs and events are built from one base address
 * shared by the whole process. The fixture sets an http base before each of its tests, and tests
 * that need a folder or file base replace it themselves. The getters join a catalog path to that
 * base. A refused path or base is also logged as an error, which a LogCapture created just before
 * the call counts.
 */
#include "content/UrlGenerator.h"
#include "content/records/PuzzleItemModel.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "engine/net/FileUrl.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <gtest/gtest.h>

using Engine::WebRequestResult;
using Kestrim::Pazzim::Support::UrlGenerator;

namespace {

// Restores the process-wide base address after each test.
class UrlGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { UrlGenerator::SetBaseUrl("https://cdn.example.test/quiltracontent"); }
    void TearDown() override { UrlGenerator::SetBaseUrl(""); }
};

} // namespace

TEST_F(UrlGeneratorTest, PictureAddressesFollowTheServerLayout) {
    const std::string base = "https://cdn.example.test/quiltracontent/";
    EXPECT_EQ(UrlGenerator::BaseUrl(), base); // slash added
    Kestrim::Pazzim::Models::PuzzleItemModel puzzle(12);
    puzzle.path = "sort/sort12";
    // The flag picks the size suffix: false gives "_960" and true "_480", placed between the
    // record's path and ".jpg".
    EXPECT_EQ(UrlGenerator::GetImageUrl(puzzle, false), base + "sort/sort12_960.jpg");
    EXPECT_EQ(UrlGenerator::GetImageUrl(puzzle, true), base + "sort/sort12_480.jpg");
    Kestrim::Pazzim::Models::PuzzlesPackItemModel pack(3);
    pack.name = "Cats";
    // A pack's preview is found by its name in lower case, so "Cats" becomes "cats.jpg". Its
    // number plays no part in the expected address.
    EXPECT_EQ(UrlGenerator::GetPackPreviewUrl(pack), base + "collectionpreviews/cats.jpg");
    EXPECT_EQ(UrlGenerator::GetEventImageUrl("events/winter"), base + "events/winter.jpg");
}

TEST_F(UrlGeneratorTest, DefaultIsTheBuiltContentAsFileAddress) {
    UrlGenerator::SetBaseUrl("");
    // The slash is added here by hand because a base address ends in one while PathToFileUrl gives
    // none for this folder.
    EXPECT_EQ(UrlGenerator::BaseUrl(), Engine::PathToFileUrl(QUILTRA_DEFAULT_CONTENT_DIR) + "/");
    EXPECT_EQ(UrlGenerator::BaseUrl(), UrlGenerator::DefaultBaseUrl());
}

TEST_F(UrlGeneratorTest, AFolderOrFileAddressBecomesAnAbsoluteBase) {
    // A relative folder is resolved against the current directory, so the expected address has to
    // be built from it at run time.
    const std::string cwd = std::filesystem::current_path().string();
    UrlGenerator::SetBaseUrl("some/content");
    EXPECT_EQ(UrlGenerator::BaseUrl(), Engine::PathToFileUrl(cwd + "/some/content") + "/");
    // The "." segment is dropped and the closing slash is not doubled.
    UrlGenerator::SetBaseUrl("file:///srv/quiltra/./content/");
    EXPECT_EQ(UrlGenerator::BaseUrl(), "file:///srv/quiltra/content/");
    // Created after the two accepted bases, so the single error counted below belongs to the
    // refused one.
    TestSupport::LogCapture log;
    UrlGenerator::SetBaseUrl("file:///srv/quiltra/../etc");
    EXPECT_EQ(UrlGenerator::BaseUrl(), "file:///srv/quiltra/content/") << "refused, the base stays";
    EXPECT_EQ(log.errors.size(), 1u);
}

// A damaged or hostile catalog cannot point the game at files outside the content folder, over
// file:// and http alike: such a path has no address, and the failure is logged.
TEST_F(UrlGeneratorTest, CatalogPathsThatLeaveTheContentFolderHaveNoAddress) {
    // The climbing paths use both kinds of slash and a percent-encoded form, so a check for plain
    // "../" alone would not pass. The others start at the root or hold a zero byte or a line
    // break.
    const char* bad[] = {"../../etc/passwd", "sort/../../x", "..",
                         "/etc/passwd",      "sort\\..\\x",  "sort/%2e%2e/x",
                         "sort/x%00",        "a\nb",         ""};
    for (const std::string base : {"https://cdn.example.test/quiltracontent/", "file:///srv/content/"}) {
        UrlGenerator::SetBaseUrl(base);
        for (const char* path : bad) {
            // A fresh capture for each path keeps the count exact: two calls, one error each.
            TestSupport::LogCapture log;
            EXPECT_EQ(UrlGenerator::GetImageUrl(path, false), "") << base << path;
            EXPECT_EQ(UrlGenerator::GetEventImageUrl(path), "") << base << path;
            EXPECT_EQ(log.errors.size(), 2u) << base << path;
        }
        Kestrim::Pazzim::Models::PuzzlesPackItemModel pack(3);
        pack.name = "../../Secret";
        TestSupport::LogCapture log;
        EXPECT_EQ(UrlGenerator::GetPackPreviewUrl(pack), "");
        EXPECT_EQ(UrlGenerator::GetImageUrl("collections/wild cats/wild..cats1", true),
                  base + "collections/wild cats/wild..cats1_480.jpg")
            << "dots inside a name are fine";
        // The one error comes from the pack's name. The accepted path above must add none.
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

TEST(UrlGeneratorErrors, OnlyFinishedFailuresCount) {
    // A request still running counts as no error, so a false result does not tell the caller that
    // it has finished.
    EXPECT_FALSE(UrlGenerator::HasRequestError(WebRequestResult::InProgress));
    EXPECT_FALSE(UrlGenerator::HasRequestError(WebRequestResult::Success));
    EXPECT_TRUE(UrlGenerator::HasRequestError(WebRequestResult::ConnectionError));
    EXPECT_TRUE(UrlGenerator::HasRequestError(WebRequestResult::ProtocolError));
    EXPECT_TRUE(UrlGenerator::HasRequestError(WebRequestResult::DataProcessingError));
}
