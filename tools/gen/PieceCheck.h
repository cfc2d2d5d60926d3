#pragma once
// The content check of a puzzle picture on one layout: every piece's part of the picture must
// show detail, and no two pieces of the same shape may look alike. Used by the generator (to give
// the photographs only layouts they pass on) and by the content tests (on the whole catalog).

#include "ImageFiles.h"
#include "Layouts.h"

#include <string>
#include <vector>

namespace Quiltra::Gen {

// Detail: the standard deviation of the colour inside a piece, in 8-bit levels averaged over the
// three channels. JPEG noise and a smooth sky gradient across one piece stay below 4; a piece
// with an edge, an object or texture in it measures well above 12.
constexpr double kMinPieceDetail = 12;
// Difference: each piece is averaged into kCheckGrid x kCheckGrid cells (what a person sees at a
// glance, without fine grain); two same-shaped pieces differ by the mean over the cells of their
// per-channel absolute difference, in 8-bit levels. Below about 10 two pieces are hard to tell
// apart side by side; 16 leaves a clear margin.
constexpr double kMinPieceDifference = 16;
constexpr int kCheckGrid = 6;

struct PieceCheckResult {
    double detail = 1e9;     // the lowest detail of any piece
    int flattest = -1;       // its piece index
    double difference = 1e9; // the lowest difference of two same-shaped pieces
    int alikeA = -1, alikeB = -1;

    bool Passes() const { return detail >= kMinPieceDetail && difference >= kMinPieceDifference; }
    // How far the worse of the two figures is above its threshold, as a fraction of it (negative
    // when the picture fails).
    double Margin() const;
    std::string Describe() const;
};

// `image` is an RGB picture of the field's 3 : 4 shape (any size); the layout's pieces cut it.
PieceCheckResult CheckPieces(const DecodedImage& image, const Layout& layout);

// The layouts (all but the four-piece first-level one) the picture passes on.
std::vector<const Layout*> PassingLayouts(const DecodedImage& image, const std::vector<Layout>& layouts);
// Three difficulties among passing layouts, each with more pieces than the one before. Best are
// choices whose layouts are of their difficulty's own level; among equally good ones `index`
// picks, so that a pack does not play every picture on the same shapes. Empty when no three
// passing layouts grow in pieces.
std::vector<std::string> ChooseDifficulties(const std::vector<const Layout*>& passing, size_t index);

} // namespace Quiltra::Gen
