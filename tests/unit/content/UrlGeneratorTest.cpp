#include "content/UrlGenerator.h"
#include "content/records/PuzzleItemModel.h"
#include "content/records/PuzzlesPackItemModel.h"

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
    EXPECT_EQ(UrlGenerator::GetImageUrl(puzzle, false), base + "sort/sort12_960.jpg");
    EXPECT_EQ(UrlGenerator::GetImageUrl(puzzle, true), base + "sort/sort12_480.jpg");
    Kestrim::Pazzim::Models::PuzzlesPackItemModel pack(3);
    pack.name = "Cats";
    EXPECT_EQ(UrlGenerator::GetPackPreviewUrl(pack), base + "collectionpreviews/cats.jpg");
    EXPECT_EQ(UrlGenerator::GetEventImageUrl("events/winter"), base + "events/winter.jpg");
}

TEST_F(UrlGeneratorTest, DefaultIsTheBuiltContentAsFileAddress) {
    UrlGenerator::SetBaseUrl("");
    EXPECT_EQ(UrlGenerator::BaseUrl(), std::string("file://") + QUILTRA_DEFAULT_CONTENT_DIR + "/");
    EXPECT_EQ(UrlGenerator::BaseUrl(), UrlGenerator::DefaultBaseUrl());
}

TEST(UrlGeneratorErrors, OnlyFinishedFailuresCount) {
    EXPECT_FALSE(UrlGenerator::HasRequestError(WebRequestResult::InProgress));
    EXPECT_FALSE(UrlGenerator::HasRequestError(WebRequestResult::Success));
    EXPECT_TRUE(UrlGenerator::HasRequestError(WebRequestResult::ConnectionError));
    EXPECT_TRUE(UrlGenerator::HasRequestError(WebRequestResult::ProtocolError));
    EXPECT_TRUE(UrlGenerator::HasRequestError(WebRequestResult::DataProcessingError));
}
