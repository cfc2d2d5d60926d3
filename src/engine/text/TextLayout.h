#pragma once
// Lays text out in a rectangle: lines broken at spaces (and between CJK characters) when
// wrapping, aligned by a 3 x 3 anchor, cut at the bottom when lines do not fit, and optionally
// shrunk (best fit) until it fits without breaking a word. Results are glyph quads in the rectangle's local
// space.
#include "engine/text/Font.h"

#include <string>
#include <vector>

namespace Engine::Fonts {

struct LayoutSettings {
    float fontSize = 14;     // canvas units
    float pixelsPerUnit = 1; // screen pixels per canvas unit (glyphs are rendered at that size)
    int alignment = 0;       // 0 upper left .. 8 lower right, rows first
    bool wrap = true;        // false: lines run past the right edge
    bool truncate = true;    // false: lines run past the bottom edge
    float lineSpacing = 1;
    bool bestFit = false;
    float minSize = 10, maxSize = 40;
};

struct GlyphQuad {
    Rect rect; // local units
    Rect uv;
    int page = 0;
};

struct LayoutResult {
    std::vector<GlyphQuad> quads;
    float fontSize = 0;    // the size used (best fit may lower it)
    Vector2 preferredSize; // width of the longest line (unwrapped), height of all lines
    int lineCount = 0;
};

LayoutResult LayOut(Font& font, const std::u32string& text, const Rect& rect, const LayoutSettings& settings);

} // namespace Engine::Fonts
