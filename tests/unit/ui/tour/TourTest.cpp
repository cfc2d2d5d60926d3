// The tour's stops and its contact sheet.
#include "common/tour/Tour.h"
#include "engine/files/Files.h"
#include "engine/texture/ImageCodec.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include "ui/tour/ContactSheet.h"

#include <algorithm>
#include <fstream>

namespace {
namespace Tour = Kestrim::Pazzim::Tour;

// "test_late" is added twice: first behind the overlays, then again at Splash - 40. It must appear
// once and at its newer place, right after "test_early" at Splash - 50. Had the first entry been
// kept, the name would come up twice.
TEST(TourStops, ComeInOrderAndAStopOfTheSameNameReplacesTheEarlierOne) {
    Tour::Add({.name = "test_late", .order = Tour::Order::Overlays + 50});
    Tour::Add({.name = "test_early", .order = Tour::Order::Splash - 50});
    Tour::Add({.name = "test_late", .order = Tour::Order::Splash - 40});
    const auto stops = Tour::Stops();
    std::vector<std::string> ours;
    // The list is shared by the whole program and may hold stops registered elsewhere, so names
    // are compared only for those starting with "test_". The sort check below covers the full
    // list.
    for (const auto& s : stops)
        if (s.name.rfind("test_", 0) == 0) ours.push_back(s.name);
    EXPECT_EQ(ours, (std::vector<std::string>{"test_early", "test_late"}));
    EXPECT_TRUE(std::is_sorted(stops.begin(), stops.end(),
                               [](const Tour::Stop& a, const Tour::Stop& b) { return a.order < b.order; }));
}

class ContactSheet : public GameTest {};

// Two screenshots in solid colours come out at half size, side by side, each named beneath.
TEST_F(ContactSheet, LaysTheScreenshotsOutAtHalfSizeWithTheirNames) {
    TestSupport::TempFolder dir;
    std::vector<Kestrim::Pazzim::UI::TourShot> shots;
    const uint8_t colours[2][3] = {{200, 30, 30}, {30, 200, 30}};
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> rgb(80 * 120 * 3);
        // RGB24 stores three bytes a pixel, so p % 3 picks the red, green or blue value of the
        // shot's colour.
        for (size_t p = 0; p < rgb.size(); ++p)
            rgb[p] = colours[i][p % 3];
        const auto png = Engine::ImageCodec::EncodePng(80, 120, Engine::TextureFormat::RGB24, rgb);
        const std::string file = dir.File("shot" + std::to_string(i) + ".png");
        TestSupport::TempFolder::Write(file, std::string(png.begin(), png.end()));
        shots.push_back({"shot" + std::to_string(i), file});
    }
    shots.push_back({"missing", dir.File("missing.png")}); // logged and left out
    const std::string sheetFile = dir.File("sheet.png");
    ASSERT_TRUE(Kestrim::Pazzim::UI::WriteContactSheet(shots, "heading", sheetFile));

    auto bytes = Engine::Files::ReadAllBytes(sheetFile);
    ASSERT_TRUE(bytes);
    auto sheet = Engine::ImageCodec::Decode(*bytes);
    ASSERT_TRUE(sheet);
    const int gap = 24;
    // 24 + 2 * (40 + 24) = 152. The missing third shot takes no cell, or the sheet would be wider.
    EXPECT_EQ(sheet->width, gap + 2 * (40 + gap)) << "two half-size cells in a row";
    const int channels = Engine::Texture2D::BytesPerPixel(sheet->format);
    auto at = [&](int x, int y) {
        return &sheet->pixels[(static_cast<size_t>(y) * sheet->width + x) * channels];
    };
    const int top = 84; // under the heading
    // Each cell is 40 by 60, so +20 and +30 hit its middle. The second cell starts one cell and
    // one gap further on, 40 + 24 = 64.
    EXPECT_EQ(at(gap + 20, top + 30)[0], 200) << "the first screenshot";
    EXPECT_EQ(at(gap + 64 + 20, top + 30)[1], 200) << "the second beside it";
    int ink = 0; // the labels under them are drawn in the coin colour
    // The band starts where the 60 pixel high shots end. Neither shot colour passes both
    // thresholds, since one has too little green and the other too little red, so only lettering
    // counts as ink.
    for (int y = top + 60; y < top + 60 + 44; ++y)
        for (int x = 0; x < sheet->width; ++x)
            ink += at(x, y)[0] > 150 && at(x, y)[1] > 120;
    EXPECT_GT(ink, 20);
}

} // namespace
