// The content check: every catalog picture on every layout it is played with shows detail in
// every piece, and no two pieces of the same shape look alike.

#include "ContentFiles.h"

#include "Layouts.h"
#include "Pictures.h"
#include "PieceCheck.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace ContentTest;
namespace Gen = Quiltra::Gen;
using nlohmann::json;

namespace {

// The list is built once and never changed, so the returned reference stays valid for the whole
// run. The language makes the initialisation of a local static thread-safe, which matters because
// the parallel check below calls this from its workers.
const Gen::Layout& LayoutNamed(const std::string& name) {
    static const std::vector<Gen::Layout> all = Gen::AllLayouts();
    auto it = std::find_if(all.begin(), all.end(), [&](const Gen::Layout& l) { return l.name == name; });
    // Throwing names the unknown layout at once, where dereferencing the end iterator would be
    // undefined.
    if (it == all.end()) throw std::runtime_error("no layout " + name);
    return *it;
}

// An RGB test picture filled by colour(x, y).
template <typename F> Gen::DecodedImage Picture(int w, int h, F colour) {
    // Three bytes per pixel, rows packed without padding, so pixel (x, y) starts at (y * w + x) *
    // 3.
    Gen::DecodedImage image{w, h, 3, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<uint8_t, 3> c = colour(x, y);
            std::copy(c.begin(), c.end(), &image.pixels[(static_cast<size_t>(y) * w + x) * 3]);
        }
    return image;
}

// Converting a double outside 0 to 255 to a byte is undefined, so it is clamped first. Fractions
// are cut off: 80.35 becomes 80.
uint8_t Byte(double v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

TEST(PieceCheckTest, FlatPatchesAndRepeatedTilesFailAndVariedPicturesPass) {
    const Gen::Layout& grid = LayoutNamed("square34"); // 3 x 4 cells of 120 x 120 at 360 x 480
    // A smooth gradient: every piece is a nearly flat patch.
    auto gradient = Picture(360, 480, [](int x, int y) {
        // Across one cell of 120 pixels the red rises by only 120 * 0.05 = 6 levels, and green
        // does the same downwards.
        return std::array<uint8_t, 3>{Byte(80 + x * 0.05), Byte(120 + y * 0.05), 200};
    });
    Gen::PieceCheckResult flat = Gen::CheckPieces(gradient, grid);
    EXPECT_FALSE(flat.Passes());
    EXPECT_LT(flat.detail, Gen::kMinPieceDetail);

    // The same detailed tile in every cell: plenty of detail, but the pieces are alike.
    auto tiles = Picture(360, 480, [](int x, int y) {
        // The pattern depends only on the position within the cell, so all twelve cells get
        // identical pixels.
        bool stripe = (x % 120) < 40 || (y % 120) > 90;
        return std::array<uint8_t, 3>{Byte(stripe ? 220 : 40), Byte(stripe ? 180 : 60), 90};
    });
    Gen::PieceCheckResult alike = Gen::CheckPieces(tiles, grid);
    // Requiring enough detail here shows that the failure below comes from the likeness alone.
    EXPECT_GE(alike.detail, Gen::kMinPieceDetail);
    EXPECT_LT(alike.difference, Gen::kMinPieceDifference);
    EXPECT_FALSE(alike.Passes());

    // Each cell its own colours, with a bar whose place changes from cell to cell.
    auto varied = Picture(360, 480, [](int x, int y) {
        // Cells are numbered by row from 0 to 11: the point (250, 130) lies in row 1, column 2, so
        // in cell 5.
        int cell = (y / 120) * 3 + x / 120;
        // The middle of the upright bar moves from 10 in cell 0 to 109 in cell 11 and the band
        // grows from 20 to 97 pixels, so both stay within a cell of 120.
        bool bar = std::abs((x % 120) - (10 + cell * 9)) < 12 || (y % 120) < 20 + cell * 7;
        std::array<uint8_t, 3> base{Byte(20 + cell * 20), Byte(200 - cell * 14), Byte(40 + (cell % 4) * 50)};
        if (bar) return cell % 2 ? std::array<uint8_t, 3>{250, 250, 240} : std::array<uint8_t, 3>{10, 10, 30};
        return base;
    });
    Gen::PieceCheckResult good = Gen::CheckPieces(varied, grid);
    EXPECT_TRUE(good.Passes()) << good.Describe();
    EXPECT_GT(good.Margin(), 0);
}

// Every played picture of the catalog with the layouts it is played on.
std::map<std::string, std::set<std::string>> PlayedPictures() {
    // The keys are paths without size or extension, to which the check adds "_960.jpg". A picture
    // that occurs in several documents gathers all its layouts under one key, and the set drops
    // repeats.
    std::map<std::string, std::set<std::string>> played;
    auto add = [&](const std::string& path, const json& puzzle) {
        for (const json& d : puzzle.at("difficulties"))
            played[path].insert(d.get<std::string>());
        // The preset is an extra layout beside the difficulties. value() treats an absent preset
        // like an empty one, and neither adds anything.
        if (!puzzle.value("preset", "").empty()) played[path].insert(puzzle["preset"].get<std::string>());
    };
    for (const json& pack : Member(Resource("Data/data"), "puzzle_packs"))
        for (const json& p : pack.at("puzzles"))
            add("sort/sort" + std::to_string(p.at("id").get<int>()), p);
    for (const json& pack : Member(Resource("Data/collections"), "puzzle_packs")) {
        std::string lower = pack.at("name");
        // The cast to unsigned char is needed because tolower is undefined for negative values. A
        // pack named "Cats" with puzzle 3 gives "collections/cats/cats3".
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        for (const json& p : pack.at("puzzles"))
            add("collections/" + lower + "/" + lower + std::to_string(p.at("id").get<int>()), p);
    }
    for (const json& p : Member(Resource("Data/bonuslist"), "puzzles"))
        add("collections/bonus/bonus" + std::to_string(p.at("id").get<int>()), p);
    // Event puzzles use the same "sort" paths as the packs, so an id found in both is checked once
    // for each distinct layout.
    for (const json& e : Member(Resource("Data/events"), "events"))
        for (const json& p : e.at("puzzles"))
            add("sort/sort" + std::to_string(p.at("id").get<int>()), p);
    return played;
}

// One picture on one layout. A negative margin means the check failed, and the smallest margins
// are the closest to failing.
struct Figure {
    double margin;
    std::string picture, layout, text;
};

TEST(PieceCheckTest, EveryCataloguePicturePassesOnEveryLayoutItIsPlayedWith) {
    std::map<std::string, std::set<std::string>> played = PlayedPictures();
    ASSERT_GT(played.size(), 150u);
    // The workers take their jobs by index, which a map cannot offer, so the entries are copied
    // into a vector.
    std::vector<std::pair<std::string, std::set<std::string>>> work(played.begin(), played.end());
    std::vector<Figure> figures;
    std::mutex lock;
    // hardware_concurrency may return 0 when the number is unknown, so at least two workers are
    // asked for.
    Gen::ParallelFor(work.size(), std::max(2u, std::thread::hardware_concurrency()), [&](size_t i) {
        const auto& [path, layouts] = work[i];
        Gen::DecodedImage image;
        bool read = Gen::ReadJpeg(ContentDir() / (path + "_960.jpg"), image);
        // Each worker gathers its figures here without the lock, so decoding and checking run in
        // parallel and only the merge is serial.
        std::vector<Figure> mine;
        if (read)
            for (const std::string& name : layouts) {
                Gen::PieceCheckResult r = Gen::CheckPieces(image, LayoutNamed(name));
                mine.push_back({r.Margin(), path, name, r.Describe()});
            }
        // The lock guards the shared vector. A picture that cannot be read is reported here and
        // adds no figures, and the other pictures are still checked.
        std::lock_guard guard(lock);
        EXPECT_TRUE(read) << path;
        figures.insert(figures.end(), mine.begin(), mine.end());
    });
    // The workers finish in no fixed order; sorting by margin puts the worst pair first, where the
    // report and the recorded property look for it.
    std::sort(figures.begin(), figures.end(),
              [](const Figure& a, const Figure& b) { return a.margin < b.margin; });
    for (const Figure& f : figures)
        EXPECT_GE(f.margin, 0) << f.picture << " on " << f.layout << ": " << f.text;
    // Without this, figures[0] below would read from an empty vector.
    ASSERT_FALSE(figures.empty());
    std::cout << "content check: " << figures.size() << " picture-layout pairs; the closest ones:\n";
    for (size_t i = 0; i < std::min<size_t>(5, figures.size()); ++i)
        std::cout << "  " << figures[i].picture << " on " << figures[i].layout << ": " << figures[i].text
                  << "\n";
    ::testing::Test::RecordProperty("worst",
                                    figures[0].picture + " on " + figures[0].layout + ": " + figures[0].text);
}

} // namespace
