#pragma once
// The field layouts: which shaped pieces sit where on the playing field. Pieces are rectangles
// given as fractions of the field (x right, y up), with the shape drawn inside the rectangle.

#include "Shapes.h"

#include <string>
#include <vector>

namespace Quiltra::Gen {

// Width divided by height of the playing field that every layout is made for.
constexpr double kFieldAspect = 0.75;

struct LayoutPiece {
    PieceType type;
    double x0, y0, x1, y1; // fractions of the field
};

struct Layout {
    std::string name;
    std::string family; // the shape family, for the catalog ("square", "triangle", ..., "mixed")
    int level = 0;      // 0 easy, 1 normal, 2 hard (mixed layouts are all hard)
    std::vector<LayoutPiece> pieces;
    double outlineWidth = 1.7;
    double maskScale = 2.5;
    double maskOffset = 3;
};

// Every layout, in a fixed order (families with their sizes from easy to hard, then mixes).
std::vector<Layout> AllLayouts();
// The layouts of one family ordered easy to hard.
std::vector<std::string> FamilyLayouts(const std::vector<Layout>& all, const std::string& family);

// How the game scales a piece's mask for this layout name: true when the mask height follows the
// piece height (names with "square" or "circle"), otherwise it follows the width ("hex": x 1.01).
bool MaskFollowsHeight(const std::string& layoutName);
double MaskHeightFactor(const std::string& layoutName);

} // namespace Quiltra::Gen
