/*
 * Computes where the pieces of each layout sit. A recipe calls Builder with a shape, a count and a
 * region; Builder finds the largest piece size that fits, centres the block and appends the
 * pieces, converting field units to fractions as it goes. Single-family layouts come from a table
 * of recipes and sizes, while mixed ones stack several regions as horizontal bands. Layout names
 * carry meaning beyond identity, because the mask functions at the end decide by searching them
 * for substrings.
 */
#include "Layouts.h"

#include <algorithm>
#include <cmath>

namespace Quiltra::Gen {

namespace {

// Layout building happens in field units: 3 wide, 4 high (the field aspect), y up.
constexpr double kW = 3.0, kH = kW / kFieldAspect;

// A box in field units with y up, so y0 is the bottom edge and y1 the top.
struct Region {
    double x0, y0, x1, y1;
    double W() const { return x1 - x0; }
    double H() const { return y1 - y0; }
};
constexpr Region kWhole{0, 0, kW, kH};

// Appends pieces to a layout it does not own. Several calls with different regions add up, which
// is how the mixed layouts are made.
class Builder {
public:
    explicit Builder(Layout& layout) : layout(layout) {}

    // Takes the lower left corner and size in field units. A piece at (1.5, 2) sized 1.5 x 2
    // becomes 0.5, 0.5, 1, 1.
    void Add(PieceType type, double x, double y, double w, double h) {
        layout.pieces.push_back({type, x / kW, y / kH, (x + w) / kW, (y + h) / kH});
    }

    // cols x rows cells. stretch: cells fill the region whatever the shape's proportions (square and
    // circle layouts, whose masks follow the piece height).
    void Grid(PieceType type, int cols, int rows, const Region& r, bool stretch) {
        double w = r.W() / cols, h = r.H() / rows;
        if (!stretch) {
            double a = ShapeAspect(type);
            // The aspect here is height over width, so this caps the width at the point where all
            // rows still fit the region's height.
            w = std::min(w, r.H() / (rows * a));
            h = w * a;
        }
        // Room left over after sizing is split evenly, which centres the block in the region.
        double ox = r.x0 + (r.W() - cols * w) / 2, oy = r.y0 + (r.H() - rows * h) / 2;
        // With y up, counting rows down lists the pieces from the top row to the bottom, left to
        // right.
        for (int row = rows - 1; row >= 0; --row)
            for (int c = 0; c < cols; ++c)
                Add(type, ox + c * w, oy + row * h, w, h);
    }

    // Rows of `perRow` triangles pointing up and down in turn; neighbouring rows start with
    // opposite orientations so that the triangles tile.
    void Triangles(int perRow, int rows, const Region& r) {
        double a = ShapeAspect(PieceType::TriagleUp);
        // Each triangle starts half a width after the one before, so a row spans (perRow + 1) / 2
        // widths: 5 triangles take 3 widths.
        double w = std::min(r.W() / ((perRow + 1) / 2.0), r.H() / (rows * a)), h = w * a;
        double ox = r.x0 + (r.W() - w * (perRow + 1) / 2.0) / 2, oy = r.y0 + (r.H() - rows * h) / 2;
        for (int row = rows - 1, k = 0; row >= 0; --row, ++k)
            for (int i = 0; i < perRow; ++i) {
                // k counts rows from the top. Row 0 starts with an upward triangle, row 1 with a
                // downward one, and so on.
                bool up = (i + k) % 2 == 0;
                Add(up ? PieceType::TriagleUp : PieceType::TriagleDown, ox + i * w / 2, oy + row * h, w, h);
            }
    }

    // Offset rows: `cols` pieces in even rows, one fewer shifted by half a piece in odd rows, with
    // rows `step` piece heights apart (hexagons 0.75, rhombs 0.5).
    void Offset(PieceType type, int cols, int rows, double step, const Region& r) {
        double a = ShapeAspect(type);
        // Rows overlap, so the block is 1 + step * (rows - 1) piece heights tall: 4 rows at step
        // 0.75 take 3.25 heights, not 4.
        double w = std::min(r.W() / cols, r.H() / (a * (1 + step * (rows - 1)))), h = w * a;
        double total = h * (1 + step * (rows - 1));
        // Unlike the other builders this one works down from the top edge of the centred block,
        // which is why h is subtracted when a piece is added.
        double ox = r.x0 + (r.W() - cols * w) / 2, top = r.y0 + (r.H() + total) / 2;
        for (int row = 0; row < rows; ++row) {
            bool odd = row % 2 == 1;
            // Dropping one piece keeps the shifted row within the even rows' width. 3 columns and
            // 4 rows give 3 + 2 + 3 + 2 = 10 pieces.
            for (int c = 0; c < cols - (odd ? 1 : 0); ++c)
                Add(type, ox + c * w + (odd ? w / 2 : 0), top - h - row * step * h, w, h);
        }
    }

    // Rows of slanted pieces that share their slanted edges: neighbours overlap by `inset` of the
    // width. Parallelograms: one type per row, rows alternating; trapezoids: alternating in the row.
    void Slanted(PieceType first, PieceType second, bool alternateInRow, int perRow, int rows, double inset,
                 const Region& r) {
        // The first type's proportions size both types, so the pair must share the same aspect for
        // the edges to meet.
        double a = ShapeAspect(first);
        // After the first piece, each one adds only 1 - inset widths. With an inset of 0.25, three
        // pieces would span 2.5 widths.
        double span = 1 + (perRow - 1) * (1 - inset);
        double w = std::min(r.W() / span, r.H() / (rows * a)), h = w * a;
        double ox = r.x0 + (r.W() - span * w) / 2, oy = r.y0 + (r.H() - rows * h) / 2;
        for (int row = rows - 1, k = 0; row >= 0; --row, ++k)
            for (int i = 0; i < perRow; ++i) {
                // When alternating in the row, the row number shifts the pattern by one, so a type
                // also alternates from row to row. Otherwise the row number alone picks the type.
                bool useFirst = alternateInRow ? (i + k) % 2 == 0 : k % 2 == 0;
                Add(useFirst ? first : second, ox + i * (1 - inset) * w, oy + row * h, w, h);
            }
    }

private:
    // Borrowed, so the layout must outlive the builder, and it is copied into a result list only
    // after the last builder call.
    Layout& layout;
};

using Recipe = void (*)(Builder&, const Region&, int a, int b);

// The sizes are columns and rows indexed by level, 0 to 2, so they must stay ordered from easy to
// hard.
struct Family {
    const char* family;
    const char* prefix;
    Recipe recipe;
    std::array<std::pair<int, int>, 3> sizes;
};

// Stretching lets cells leave the square shape: 4 columns and 5 rows give cells of 0.75 x 0.8.
void SquareRecipe(Builder& b, const Region& r, int c, int n) {
    b.Grid(PieceType::Square, c, n, r, true);
}
void CircleRecipe(Builder& b, const Region& r, int c, int n) {
    b.Grid(PieceType::Circle, c, n, r, true);
}
void TriangleRecipe(Builder& b, const Region& r, int c, int n) {
    b.Triangles(c, n, r);
}
void RectVRecipe(Builder& b, const Region& r, int c, int n) {
    b.Grid(PieceType::RectangleVertical, c, n, r, false);
}
void RectHRecipe(Builder& b, const Region& r, int c, int n) {
    b.Grid(PieceType::RectangleHorizontal, c, n, r, false);
}
void HexRecipe(Builder& b, const Region& r, int c, int n) {
    b.Offset(PieceType::Hexagon, c, n, 0.75, r);
}
void RhombRecipe(Builder& b, const Region& r, int c, int n) {
    b.Offset(PieceType::Rhomb, c, n, 0.5, r);
}
void ParaRecipe(Builder& b, const Region& r, int c, int n) {
    b.Slanted(PieceType::ParallelogramUp, PieceType::ParallelogramDown, false, c, n, kParallelogramSlant, r);
}
void TrapRecipe(Builder& b, const Region& r, int c, int n) {
    b.Slanted(PieceType::TrapezoidUp, PieceType::TrapezoidDown, true, c, n, kTrapezoidInset, r);
}

// The table's order is the order of the families in AllLayouts.
const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"square", "square", SquareRecipe, {{{3, 4}, {4, 5}, {5, 6}}}},
        {"circle", "circle", CircleRecipe, {{{3, 4}, {4, 5}, {6, 8}}}},
        {"triangle", "triangle", TriangleRecipe, {{{3, 3}, {5, 4}, {7, 5}}}},
        {"rectv", "rectv", RectVRecipe, {{{3, 3}, {5, 5}, {7, 7}}}},
        {"recth", "recth", RectHRecipe, {{{2, 4}, {3, 6}, {4, 8}}}},
        {"hex", "hex", HexRecipe, {{{3, 4}, {4, 5}, {5, 7}}}},
        {"rhomb", "rhomb", RhombRecipe, {{{3, 5}, {4, 7}, {5, 9}}}},
        {"para", "para", ParaRecipe, {{{3, 3}, {4, 4}, {6, 6}}}},
        {"trap", "trap", TrapRecipe, {{{3, 5}, {4, 7}, {5, 8}}}},
    };
    return families;
}

// Pieces stay empty for a Builder to fill, and the outline and mask values keep the defaults of
// Layout.
Layout Make(const std::string& name, const std::string& family, int level) {
    Layout l;
    l.name = name;
    l.family = family;
    l.level = level;
    return l;
}

// Layouts mixing shape families in bands; no name holds "square", "circle" or "hex", so every
// mask keeps its shape's proportions and squares are real squares.
std::vector<Layout> Mixes() {
    std::vector<Layout> out;
    {
        Layout l = Make("mix_tri_rect", "mixed", 2);
        Builder b(l);
        // The upper half holds 2 rows of 5 triangles and the lower half 9 rectangles, 19 pieces in
        // all.
        b.Triangles(5, 2, {0, 2, kW, kH});
        b.Grid(PieceType::RectangleHorizontal, 3, 3, {0, 0, kW, 2}, false);
        out.push_back(l);
    }
    {
        Layout l = Make("mix_para_trap", "mixed", 2);
        Builder b(l);
        b.Slanted(PieceType::ParallelogramUp, PieceType::ParallelogramDown, false, 4, 2, kParallelogramSlant,
                  {0, 2, kW, kH});
        b.Slanted(PieceType::TrapezoidUp, PieceType::TrapezoidDown, true, 5, 4, kTrapezoidInset,
                  {0, 0, kW, 2});
        out.push_back(l);
    }
    {
        Layout l = Make("mix_rhomb_tiles", "mixed", 2);
        Builder b(l);
        b.Grid(PieceType::Square, 3, 1, {0, 3, kW, kH}, false);
        // The rhombs fill the middle band with rows of 4, 3 and 4, so with 3 squares above and 3
        // below there are 17 pieces.
        b.Offset(PieceType::Rhomb, 4, 3, 0.5, {0, 1, kW, 3});
        b.Grid(PieceType::Square, 3, 1, {0, 0, kW, 1}, false);
        out.push_back(l);
    }
    {
        Layout l = Make("mix_grand", "mixed", 2);
        Builder b(l);
        // Four bands from top to bottom hold 22, 8, 4 and 4 pieces, 38 in all. The regions must
        // meet without overlapping, since Builder does not check one call against another.
        b.Triangles(11, 2, {0, 3, kW, kH});
        b.Grid(PieceType::Circle, 4, 2, {0, 1.5, kW, 3}, false);
        b.Grid(PieceType::RectangleVertical, 4, 1, {0, 0.5, kW, 1.5}, false);
        b.Grid(PieceType::RectangleHorizontal, 4, 1, {0, 0, kW, 0.5}, false);
        out.push_back(l);
    }
    return out;
}

} // namespace

// Yields 32 layouts: the first one, 9 families of 3 sizes, and 4 mixes.
std::vector<Layout> AllLayouts() {
    std::vector<Layout> out;
    // The very first level's layout: four squares.
    {
        Layout l = Make("square22", "square", 0);
        Builder b(l);
        SquareRecipe(b, kWhole, 2, 2);
        out.push_back(l);
    }
    for (const Family& f : Families())
        for (int level = 0; level < 3; ++level) {
            auto [c, n] = f.sizes[level];
            // Columns and rows are joined without a separator, so hexagons in 3 columns and 4 rows
            // are named "hex34".
            Layout l = Make(f.prefix + std::to_string(c) + std::to_string(n), f.family, level);
            Builder b(l);
            f.recipe(b, kWhole, c, n);
            out.push_back(l);
        }
    for (Layout& l : Mixes())
        out.push_back(l);
    return out;
}

// The level is used as the index, so it must lie between 0 and 2. A level without a layout stays
// an empty string, and a later layout of the same family and level replaces an earlier one. The
// four-square layout shares level 0 with "square34" and is skipped to leave that slot to it.
std::vector<std::string> FamilyLayouts(const std::vector<Layout>& all, const std::string& family) {
    std::vector<std::string> out(3);
    for (const Layout& l : all)
        if (l.family == family && l.name != "square22") out[l.level] = l.name;
    return out;
}

// Matches the substring anywhere in the name, so naming a new layout also chooses how its masks
// scale.
bool MaskFollowsHeight(const std::string& name) {
    return name.find("square") != std::string::npos || name.find("circle") != std::string::npos;
}

double MaskHeightFactor(const std::string& name) {
    return name.find("hex") != std::string::npos ? 1.01 : 1.0;
}

} // namespace Quiltra::Gen
