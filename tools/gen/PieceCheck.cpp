/*
 * Measures how much each piece of a layout shows and how far same-shaped pieces differ, then uses
 * the verdict to pick layouts. Look samples the pixels inside one piece and reduces them to one
 * detail figure and a grid of average colours. CheckPieces takes a look at each piece once,
 * compares the looks in pairs and keeps the lowest figures. PassingLayouts runs that over the
 * layouts, and ChooseDifficulties picks three of the layouts it is given.
 */
#include "PieceCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Quiltra::Gen {

namespace {

// What one piece shows: the colour statistics of its inside and its coarse cells.
struct PieceLook {
    // Stays 0 when no pixel of the piece was sampled.
    double detail = 0;
    // Colour sums while Look samples, averages once it returns.
    std::array<std::array<double, 3>, kCheckGrid * kCheckGrid> cells{};
    // A count of 0 marks a cell that the shape does not reach, such as the corner of a circle's
    // box.
    std::array<int, kCheckGrid * kCheckGrid> counts{};
};

// Pixels closer than this to a piece's edge are left out: the outline and its neighbour's
// anti-aliased rim are drawn there.
constexpr double kEdgeMargin = 2.5;

PieceLook Look(const DecodedImage& image, const LayoutPiece& piece) {
    const int w = image.width, h = image.height;
    // Pixel coordinates, y down: the field's fraction y is measured from the bottom.
    const double x0 = piece.x0 * w, x1 = piece.x1 * w, y0 = (1 - piece.y1) * h, y1 = (1 - piece.y0) * h;
    // Large pieces are sampled every other pixel: the figures do not change, the time halves.
    const int step = (x1 - x0) * (y1 - y0) > 160 * 160 ? 2 : 1;
    // Inside with a margin: circles by their equation, the other (convex) shapes by their edges.
    Polygon outline = ShapeOutlineIn(piece.type, x0, h - y1, x1, h - y0); // y up, as drawn
    struct Edge {
        Vec2 a, n;
    };
    std::vector<Edge> edges;
    double area = 0;
    // Twice the signed area: positive when the outline runs counter-clockwise with y up. The sign
    // lets the normals below point outwards for either direction.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        area += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    // Turns each edge into a point and a unit normal pointing out of the piece. Edges of zero
    // length are skipped, as they have no direction to divide by.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        Vec2 e = outline[i] - outline[j];
        double len = std::hypot(e.x, e.y), s = area > 0 ? 1 : -1;
        if (len > 0) edges.push_back({outline[j], {s * e.y / len, -s * e.x / len}});
    }
    const bool circle = piece.type == PieceType::Circle;
    const double cx = (x0 + x1) / 2, cy = h - (y0 + y1) / 2, rx = (x1 - x0) / 2 - kEdgeMargin,
                 ry = (y1 - y0) / 2 - kEdgeMargin;
    // For straight-edged shapes the signed distance to every edge line must be -2.5 or less. A
    // point 2 pixels inside an edge gives -2 and is left out. This holds for convex shapes only.
    auto inside = [&](Vec2 p) {
        if (circle) return std::pow((p.x - cx) / rx, 2) + std::pow((p.y - cy) / ry, 2) < 1;
        for (const Edge& e : edges)
            if ((p.x - e.a.x) * e.n.x + (p.y - e.a.y) * e.n.y > -kEdgeMargin) return false;
        return true;
    };
    PieceLook look;
    double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
    int n = 0;
    for (int py = std::max(0, int(y0)); py < std::min(h, int(std::ceil(y1))); py += step)
        for (int px = std::max(0, int(x0)); px < std::min(w, int(std::ceil(x1))); px += step) {
            // The pixel's centre, turned to y up to match the outline.
            Vec2 p{px + 0.5, h - (py + 0.5)};
            if (!inside(p)) continue;
            const uint8_t* c = &image.pixels[(static_cast<size_t>(py) * w + px) * image.channels];
            // The cell within the piece's bounding box, row 0 at the top. In a box 120 pixels
            // wide, the pixel 50 from the left gives 50.5 / 120 * 6 = 2.5, so column 2. These two
            // names hide the circle's centre declared above.
            int cx = std::clamp(int((px + 0.5 - x0) / (x1 - x0) * kCheckGrid), 0, kCheckGrid - 1);
            int cy = std::clamp(int((py + 0.5 - y0) / (y1 - y0) * kCheckGrid), 0, kCheckGrid - 1);
            auto& cell = look.cells[static_cast<size_t>(cy * kCheckGrid + cx)];
            ++look.counts[static_cast<size_t>(cy * kCheckGrid + cx)];
            for (int k = 0; k < 3; ++k) {
                sum[k] += c[k];
                sq[k] += double(c[k]) * c[k];
                cell[static_cast<size_t>(k)] += c[k];
            }
            ++n;
        }
    // A piece without samples keeps detail 0 and so fails the check.
    if (n == 0) return look;
    double var = 0;
    // Mean of the squares less the square of the mean; rounding can take it just below 0 on a flat
    // piece, which the square root would not bear.
    for (int k = 0; k < 3; ++k)
        var += std::max(0.0, sq[k] / n - (sum[k] / n) * (sum[k] / n));
    look.detail = std::sqrt(var / 3);
    for (size_t i = 0; i < look.cells.size(); ++i)
        if (look.counts[i] > 0)
            for (double& v : look.cells[i])
                v /= look.counts[i];
    return look;
}

// Compares just the cells that both pieces cover. A cell whose channels differ by 30, 0 and 6 adds
// 12. Without a common cell the result is 0, which counts as alike.
double Difference(const PieceLook& a, const PieceLook& b) {
    double total = 0;
    int cells = 0;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        if (a.counts[i] == 0 || b.counts[i] == 0) continue;
        for (size_t k = 0; k < 3; ++k)
            total += std::abs(a.cells[i][k] - b.cells[i][k]) / 3;
        ++cells;
    }
    return cells > 0 ? total / cells : 0;
}

} // namespace

// The weaker figure decides: detail 15 and difference 18 give 1.25 and 1.125, so a margin of
// 0.125.
double PieceCheckResult::Margin() const {
    return std::min(detail / kMinPieceDetail, difference / kMinPieceDifference) - 1;
}

std::string PieceCheckResult::Describe() const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "flattest piece %d: detail %.1f (at least %.0f); most alike pieces %d and %d: "
                  "difference %.1f (at least %.0f)",
                  flattest, detail, kMinPieceDetail, alikeA, alikeB, difference, kMinPieceDifference);
    return text;
}

PieceCheckResult CheckPieces(const DecodedImage& image, const Layout& layout) {
    PieceCheckResult result;
    std::vector<PieceLook> looks;
    looks.reserve(layout.pieces.size());
    for (const LayoutPiece& piece : layout.pieces)
        looks.push_back(Look(image, piece));
    for (size_t i = 0; i < looks.size(); ++i) {
        if (looks[i].detail < result.detail) {
            result.detail = looks[i].detail;
            result.flattest = static_cast<int>(i);
        }
        for (size_t j = i + 1; j < looks.size(); ++j) {
            // A layout without two pieces of the same type keeps the starting difference of 1e9
            // and passes on that figure.
            if (layout.pieces[i].type != layout.pieces[j].type) continue;
            double d = Difference(looks[i], looks[j]);
            if (d < result.difference) {
                result.difference = d;
                result.alikeA = static_cast<int>(i);
                result.alikeB = static_cast<int>(j);
            }
        }
    }
    return result;
}

// The pointers lead into `layouts`, which must outlive the result and stay unchanged.
std::vector<const Layout*> PassingLayouts(const DecodedImage& image, const std::vector<Layout>& layouts) {
    std::vector<const Layout*> passing;
    for (const Layout& l : layouts)
        if (l.name != "square22" && CheckPieces(image, l).Passes()) passing.push_back(&l);
    return passing;
}

std::vector<std::string> ChooseDifficulties(const std::vector<const Layout*>& passing, size_t index) {
    std::vector<std::array<const Layout*, 3>> best;
    int bestScore = -1;
    for (const Layout* a : passing)
        for (const Layout* b : passing)
            for (const Layout* c : passing) {
                if (!(a->pieces.size() < b->pieces.size() && b->pieces.size() < c->pieces.size())) continue;
                // One point for each layout that sits at its own level, 0 to 3. The best score
                // starts at -1, so even a choice with 0 points is kept when there is nothing
                // better.
                int score = (a->level == 0) + (b->level == 1) + (c->level == 2);
                if (score > bestScore) best.clear(), bestScore = score;
                if (score == bestScore) best.push_back({a, b, c});
            }
    if (best.empty()) return {};
    // Steps through the equally good choices: with 10 of them, indices 0, 1 and 2 take entries 0,
    // 7 and 4.
    const auto& pick = best[(index * 7) % best.size()];
    return {pick[0]->name, pick[1]->name, pick[2]->name};
}

} // namespace Quiltra::Gen
