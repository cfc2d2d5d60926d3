// The layout templates, the shape atlas and the start masks.

#include "ContentFiles.h"

#include "ImageFiles.h"
#include "Layouts.h"
#include "Shapes.h"

#include <cmath>
#include <map>
#include <set>

using namespace ContentTest;
namespace Gen = Quiltra::Gen;

namespace {

// The four edges are anchors, fractions of the field from 0 to 1, with y running upwards. The
// tests multiply x by the field's aspect whenever real proportions matter, which gives units in
// which the field is 1 high.
struct Piece {
    std::string name;
    Gen::PieceType type;
    double x0, y0, x1, y1;
};

// One loaded template, holding copies, so it stays valid after the parsed document in Load is
// gone. The pieces stand in template order, the same order as the component's Pieces list.
struct Field {
    std::string name;
    nlohmann::json component;
    std::vector<Piece> pieces;
};

// Both documents are parsed once for the suite and only read by the tests, so no test can disturb
// the next. If a file is missing, its pointer still leads to a null JSON value, and the first at()
// on it throws inside the test that needs it.
class LayoutsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fields = new nlohmann::json(ReadJson(Resource("Gameplay/fields")));
        atlas = new nlohmann::json(ReadJson(Resource("Sprites/shapes")));
    }
    static void TearDownTestSuite() {
        delete fields;
        delete atlas;
    }

    // The order of the list is kept and duplicates are not removed; the first test checks that
    // there are none.
    static std::vector<std::string> Names() {
        return fields->at("gameplayFields").get<std::vector<std::string>>();
    }

    // Loads a template and checks its structure, so every test below sees only well-formed fields.
    static Field Load(const std::string& name) {
        nlohmann::json doc = ReadJson(Resource("Gameplay/" + name));
        Field field{name, {}, {}};
        // Load uses EXPECT throughout because gtest's ASSERT macros return without a value and so
        // do not compile in a function that returns a Field.
        EXPECT_EQ(doc.value("name", ""), name);
        for (const auto& c : doc.at("components"))
            if (c.at("type") == "GameplayField") field.component = c;
        // When no GameplayField component was found the value is still null, and this names the
        // layout before the at() below throws.
        EXPECT_TRUE(field.component.is_object()) << name;
        std::vector<std::string> paths = field.component.at("Pieces").get<std::vector<std::string>>();
        const auto& children = doc.at("children");
        EXPECT_EQ(paths.size(), children.size()) << name;
        // Bounding the loop by both sizes keeps paths[i] valid when the counts differ, which has
        // already been reported above.
        for (size_t i = 0; i < children.size() && i < paths.size(); ++i) {
            const auto& child = children[i];
            EXPECT_EQ(child.at("name"), paths[i]) << name << ": Pieces must follow template order";
            const auto& rect = child.at("rect");
            // Square is only a starting value; the PuzzlePiece component replaces it below. A
            // child without that component stays a square and is then held to the square sprite.
            Piece p{paths[i],
                    Gen::PieceType::Square,
                    rect["anchorMin"][0],
                    rect["anchorMin"][1],
                    rect["anchorMax"][0],
                    rect["anchorMax"][1]};
            std::string sprite;
            for (const auto& c : child.at("components")) {
                if (c.at("type") == "PuzzlePiece") {
                    int type = Gen::PieceTypeFromName(c.at("Type"));
                    EXPECT_GE(type, 0) << name << "/" << p.name;
                    // An unknown name gives a negative type, which was reported on the line
                    // before. Raising it to 0 keeps the cast and the later PieceTypeName call
                    // within the enum, so the rest of the template is still checked.
                    p.type = static_cast<Gen::PieceType>(std::max(type, 0));
                    EXPECT_EQ(c.at("touchablesSprites").size(), 12u);
                    for (const auto& t : c.at("touchablesSprites"))
                        ExpectAtlasSprite(t);
                }
                if (c.at("type") == "Image") sprite = c.at("sprite");
            }
            // This waits until all components were read, since the Image may come before or after
            // the PuzzlePiece that decides the type.
            EXPECT_EQ(sprite, std::string("Sprites/shapes#") + Gen::PieceTypeName(p.type))
                << name << "/" << p.name;
            // The strict comparisons give every piece a positive width and height, by which the
            // mask test divides. The small tolerance applies only at the far edges, where sums of
            // fractions may land just above 1.
            EXPECT_TRUE(0 <= p.x0 && p.x0 < p.x1 && p.x1 <= 1 + 1e-9 && 0 <= p.y0 && p.y0 < p.y1 &&
                        p.y1 <= 1 + 1e-9)
                << name << "/" << p.name;
            field.pieces.push_back(p);
        }
        return field;
    }

    // A reference joins the atlas path and a sprite name with a hash sign:
    // "Sprites/shapes#touch_3" is looked up as "touch_3". The ASSERT leaves only this helper, so
    // Load goes on with the next sprite.
    static void ExpectAtlasSprite(const std::string& ref) {
        const std::string prefix = "Sprites/shapes#";
        // rfind with position 0 can match only at the very start, so this is a starts-with test.
        ASSERT_EQ(ref.rfind(prefix, 0), 0u) << ref;
        EXPECT_TRUE(atlas->at("sprites").contains(ref.substr(prefix.size()))) << ref;
    }

    static nlohmann::json* fields;
    static nlohmann::json* atlas;
};
nlohmann::json* LayoutsTest::fields = nullptr;
nlohmann::json* LayoutsTest::atlas = nullptr;

TEST_F(LayoutsTest, ListHoldsTheRequiredLayoutsAndEveryFamilyInThreeSizes) {
    std::set<std::string> names;
    for (const std::string& n : Names())
        EXPECT_TRUE(names.insert(n).second) << "duplicate " << n;
    EXPECT_TRUE(names.count("square22"));
    EXPECT_TRUE(names.count("square34"));
    // Every shape appears in some layout, and each family has at least three sizes.
    std::set<Gen::PieceType> shapes;
    std::map<std::string, int> families;
    for (const std::string& n : Names()) {
        Field f = Load(n);
        EXPECT_GE(f.pieces.size(), 4u) << n << ": the first-level arrangement needs four pieces";
        for (const Piece& p : f.pieces)
            shapes.insert(p.type);
        // The family is the part before the first digit or underscore, so "square34" counts for
        // "square". A name with neither counts whole, because substr accepts the npos length.
        families[n.substr(0, n.find_first_of("0123456789_"))]++;
    }
    EXPECT_EQ(shapes.size(), static_cast<size_t>(Gen::kPieceTypeCount));
    // Indexing the map creates a zero for a family that no layout belongs to, so a missing family
    // fails here like a small one.
    for (const char* family :
         {"square", "circle", "triangle", "rectv", "recth", "hex", "rhomb", "para", "trap", "mix"})
        EXPECT_GE(families[family], 3) << family;
}

TEST_F(LayoutsTest, PiecesOfOneShapeHaveEqualSizes) {
    for (const std::string& n : Names()) {
        std::map<Gen::PieceType, std::pair<double, double>> size;
        for (const Piece& p : Load(n).pieces) {
            // emplace leaves an existing entry alone, so the first piece of a shape sets the size
            // and each later one is compared with it. Fractions suffice, as the aspect would scale
            // all widths alike.
            auto [it, fresh] = size.emplace(p.type, std::make_pair(p.x1 - p.x0, p.y1 - p.y0));
            if (fresh) continue;
            EXPECT_NEAR(it->second.first, p.x1 - p.x0, 1e-9) << n << "/" << p.name;
            EXPECT_NEAR(it->second.second, p.y1 - p.y0, 1e-9) << n << "/" << p.name;
        }
    }
}

TEST_F(LayoutsTest, NoTwoPiecesOverlap) {
    // Sample the field on a fine grid; a point well inside two shapes is an overlap.
    const double aspect = fields->at("fieldAspect");
    // The row count makes the cells square. With an aspect of 0.75, for example, 300 columns give
    // 400 rows and a cell of 0.0025 both ways.
    const int cols = 300, rows = static_cast<int>(cols / aspect);
    const double cell = aspect / cols;
    for (const std::string& n : Names()) {
        std::vector<Gen::Polygon> shapes;
        std::vector<std::array<double, 4>> boxes;
        for (const Piece& p : Load(n).pieces) {
            // Scaling x by the aspect makes a distance mean the same in both directions, which the
            // depth test below relies on.
            shapes.push_back(Gen::ShapeOutlineIn(p.type, p.x0 * aspect, p.y0, p.x1 * aspect, p.y1));
            boxes.push_back({p.x0 * aspect, p.y0, p.x1 * aspect, p.y1});
        }
        int overlaps = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                Gen::Vec2 q{(x + 0.5) * cell, (y + 0.5) * cell};
                int inside = 0;
                for (size_t i = 0; i < shapes.size(); ++i) {
                    const auto& b = boxes[i];
                    // The box test is cheap and spares most distance calculations. Distances are
                    // negative inside a shape, and a point counts only when it is deeper than one
                    // cell, so neighbours that share an edge are not taken for overlapping.
                    if (q.x > b[0] && q.x < b[2] && q.y > b[1] && q.y < b[3])
                        inside += Gen::PolygonDistance(shapes[i], q) < -cell;
                }
                overlaps += inside > 1;
            }
        EXPECT_EQ(overlaps, 0) << n;
    }
}

TEST_F(LayoutsTest, EachMaskCoversItsPieceExactly) {
    // The game scales a piece's mask to (w / MaskScale, h / MaskScale) for square and circle
    // layouts, else (w / MaskScale) on both axes (x 1.01 in height for hex layouts); the sprite is
    // rect / pixelsPerUnit units large. The mask must then have the piece's size.
    const double aspect = fields->at("fieldAspect"), ppu = atlas->at("pixelsPerUnit");
    for (const std::string& n : Names()) {
        Field f = Load(n);
        double maskScale = f.component.at("MaskScale");
        for (const Piece& p : f.pieces) {
            const auto& rect = atlas->at("sprites").at(Gen::PieceTypeName(p.type)).at("rect");
            double w = (p.x1 - p.x0) * aspect, h = p.y1 - p.y0;
            double sx = w / maskScale,
                   sy = Gen::MaskFollowsHeight(n) ? h / maskScale : sx * Gen::MaskHeightFactor(n);
            // The width cancels out: a sprite 200 pixels wide at 100 pixels per unit with a
            // MaskScale of 2 gives 2 * (w / 2) / w = 1. Height gets the looser tolerance.
            EXPECT_NEAR(rect[2].get<double>() / ppu * sx / w, 1.0, 0.002) << n << "/" << p.name;
            EXPECT_NEAR(rect[3].get<double>() / ppu * sy / h, 1.0, 0.015) << n << "/" << p.name;
        }
    }
}

TEST_F(LayoutsTest, AtlasHoldsEveryShapeAndTouchSpriteWithTransparentPadding) {
    Gen::DecodedImage png;
    ASSERT_TRUE(Gen::ReadPng(DataDir() / "Resources/Sprites/shapes.png", png));
    const auto& sprites = atlas->at("sprites");
    for (int t = 0; t < Gen::kPieceTypeCount; ++t)
        EXPECT_TRUE(sprites.contains(Gen::PieceTypeName(static_cast<Gen::PieceType>(t))));
    for (int e = 0; e < 12; ++e)
        EXPECT_TRUE(sprites.contains("touch_" + std::to_string(e)));
    // Atlas rects count y from the bottom while the decoded rows start at the top, so y 0 is row
    // height - 1. Each decoded pixel takes four bytes, of which the first is read.
    auto alpha = [&](int x, int yFromBottom) {
        int row = png.height - 1 - yFromBottom; // a one-channel mask: its grey level is the coverage
        return png.pixels[(static_cast<size_t>(row) * png.width + x) * 4];
    };
    std::vector<std::array<int, 4>> rects;
    for (const auto& [name, s] : sprites.items()) {
        std::array<int, 4> r = s.at("rect").get<std::array<int, 4>>();
        // The margin of two pixels is also what keeps the corner reads below inside the image,
        // hence ASSERT. A rect at x 2 with width 100 is read at x 0 and x 103, so the image must
        // be at least 104 wide.
        ASSERT_TRUE(r[0] >= 2 && r[1] >= 2 && r[0] + r[2] + 2 <= png.width && r[1] + r[3] + 2 <= png.height)
            << name;
        EXPECT_EQ(alpha(r[0] + r[2] / 2, r[1] + r[3] / 2), 255) << name << " centre";
        EXPECT_EQ(alpha(r[0] - 2, r[1] - 2), 0) << name << " padding";
        EXPECT_EQ(alpha(r[0] + r[2] + 1, r[1] + r[3] + 1), 0) << name << " padding";
        // Two rects overlap only if their ranges cross on both axes; rects that merely touch pass.
        // Comparing with the earlier ones covers each pair once.
        for (const auto& o : rects)
            EXPECT_FALSE(r[0] < o[0] + o[2] && o[0] < r[0] + r[2] && r[1] < o[1] + o[3] && o[1] < r[1] + r[3])
                << name;
        rects.push_back(r);
    }
}

TEST_F(LayoutsTest, EveryLayoutHasAStartMaskShowingItsPieces) {
    for (const std::string& n : Names()) {
        Gen::DecodedImage mask;
        ASSERT_TRUE(
            Gen::ReadPng(DataDir() / "bundles/startmasks/assets/bundles/startmasks" / (n + ".png"), mask))
            << n;
        for (const Piece& p : Load(n).pieces) {
            // The centroid of the outline lies inside every shape.
            Gen::Polygon poly = Gen::ShapeOutlineIn(p.type, p.x0, p.y0, p.x1, p.y1);
            double cx = 0, cy = 0;
            for (const auto& v : poly)
                cx += v.x / poly.size(), cy += v.y / poly.size();
            // Outline y runs upwards and image rows downwards, so y is flipped: a centre at 0.25
            // in a mask 400 high falls on row 300.
            int px = static_cast<int>(cx * mask.width), py = static_cast<int>((1 - cy) * mask.height);
            // Here the fourth byte, alpha, carries the coverage, unlike in the atlas test, which
            // reads the first.
            EXPECT_GT(mask.pixels[(static_cast<size_t>(py) * mask.width + px) * 4 + 3], 200)
                << n << "/" << p.name;
        }
    }
}

} // namespace
