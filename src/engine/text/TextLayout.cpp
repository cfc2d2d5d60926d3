#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine::Fonts {
namespace {
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

struct Line {
    size_t begin = 0, end = 0; // characters [begin, end)
    float width = 0;           // pixels
};

// A probe measures from the font's metrics; a layout that is shown renders its glyphs anyway.
float Width(GlyphCache& g, char32_t c, bool probe) {
    return probe ? g.AdvanceOf(c) : g.Get(c).advance;
}

float Advance(GlyphCache& g, const std::u32string& t, size_t i, bool probe) {
    float a = Width(g, t[i], probe);
    if (i + 1 < t.size()) a += g.Kerning(t[i], t[i + 1]);
    return a;
}

// Breaks text into lines no wider than maxWidth pixels (when wrapping); a word longer than a line is
// broken inside, which `brokeWord` reports.
std::vector<Line> BreakLines(GlyphCache& g, const std::u32string& t, float maxWidth, bool wrap, bool probe,
                             bool* brokeWord = nullptr) {
    std::vector<Line> lines;
    Line line;
    size_t lastBreak = std::u32string::npos; // index after which the line may break
    float widthAtBreak = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (c == '\n') {
            line.end = i;
            lines.push_back(line);
            line = {i + 1, i + 1, 0};
            lastBreak = std::u32string::npos;
            continue;
        }
        const float a = Advance(g, t, i, probe);
        if (wrap && line.width + a > maxWidth && i > line.begin && c != ' ') {
            size_t cut = lastBreak != std::u32string::npos ? lastBreak : i; // else break inside the word
            if (lastBreak == std::u32string::npos && brokeWord) *brokeWord = true;
            line.end = cut;
            line.width = lastBreak != std::u32string::npos ? widthAtBreak : line.width;
            lines.push_back(line);
            size_t next = cut;
            while (next < t.size() && t[next] == ' ')
                ++next;
            line = {next, next, 0};
            for (size_t k = next; k < i; ++k)
                line.width += Advance(g, t, k, probe);
            lastBreak = std::u32string::npos;
        }
        line.width += a;
        if (c == ' ') {
            lastBreak = i, widthAtBreak = line.width - a;
        } else if (IsCjk(c) || (i + 1 < t.size() && IsCjk(t[i + 1]))) {
            lastBreak = i + 1, widthAtBreak = line.width;
        }
    }
    line.end = t.size();
    lines.push_back(line);
    for (Line& l : lines) // trailing spaces take no room
        while (l.end > l.begin && t[l.end - 1] == ' ')
            l.width -= Width(g, t[--l.end], probe);
    return lines;
}

// The layout at one size; a probe (best fit trying sizes) measures only and places no glyphs.
LayoutResult LayOutAt(Font& font, const std::u32string& text, const Rect& rect, const LayoutSettings& s,
                      float size, bool* brokeWord = nullptr, bool probe = false) {
    LayoutResult out;
    out.fontSize = size;
    const float ppu = std::max(0.01f, s.pixelsPerUnit);
    GlyphCache& g = font.AtPixelSize(static_cast<int>(std::lround(size * ppu)));
    const float k = size / static_cast<float>(g.pixels()); // pixels to local units
    auto lines = BreakLines(g, text, rect.width / k, s.wrap, probe, brokeWord);
    const float lineHeight = g.lineSkip() * s.lineSpacing * k;
    float longest = 0;
    for (const Line& l : lines)
        longest = std::max(longest, l.width * k);
    out.preferredSize = {longest, lineHeight * static_cast<float>(lines.size())};
    if (s.truncate && lineHeight > 0) {
        const auto fit = static_cast<size_t>(std::floor((rect.height + 0.01f) / lineHeight));
        if (lines.size() > fit) lines.resize(std::max<size_t>(fit, 0));
    }
    out.lineCount = static_cast<int>(lines.size());
    if (probe) return out;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int row = s.alignment / 3, col = s.alignment % 3;
    const float top = row == 0   ? rect.yMax()
                      : row == 1 ? rect.center().y + blockHeight / 2
                                 : rect.yMin() + blockHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float w = l.width * k;
        float x = col == 0 ? rect.xMin() : col == 1 ? rect.center().x - w / 2 : rect.xMax() - w;
        // The baseline sits one ascent below the line's top; leading is shared below.
        const float baseline = top - lineHeight * static_cast<float>(li) - g.ascent() * k;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& glyph = g.Get(text[i]);
            if (glyph.valid && glyph.size.x > 0) {
                const Rect r{x + glyph.offset.x * k, baseline + glyph.offset.y * k, glyph.size.x * k,
                             glyph.size.y * k};
                out.quads.push_back({r, glyph.uv, glyph.page});
            }
            x += Advance(g, text, i, false) * k;
        }
    }
    return out;
}
} // namespace

LayoutResult LayOut(Font& font, const std::u32string& text, const Rect& rect, const LayoutSettings& s) {
    if (!s.bestFit) return LayOutAt(font, text, rect, s, s.fontSize);
    // The largest whole size in [min, max] whose lines all fit without breaking a word (the
    // smallest size when none does). Most labels fit at the largest; otherwise the size it
    // measured at scales down to a first guess, and halving goes on only between what is known
    // to fit and what is known not to.
    int lo = static_cast<int>(std::max(1.f, s.minSize)),
        hi = static_cast<int>(std::max(s.minSize, s.maxSize));
    Vector2 measured;
    auto fits = [&](int size) {
        LayoutSettings probe = s;
        probe.truncate = false;
        bool brokeWord = false;
        const LayoutResult r = LayOutAt(font, text, rect, probe, static_cast<float>(size), &brokeWord, true);
        measured = r.preferredSize;
        return r.preferredSize.y <= rect.height + 0.01f && !brokeWord &&
               (!s.wrap ? r.preferredSize.x <= rect.width + 0.01f : true);
    };
    if (lo < hi) {
        if (fits(hi)) return LayOutAt(font, text, rect, s, static_cast<float>(hi));
        const float tall = measured.y > 0 ? rect.height / measured.y : 1;
        const float wide = measured.x > 0 ? rect.width / measured.x : 1;
        const float shrink = s.wrap ? std::sqrt(std::max(0.f, tall)) : std::min(tall, wide);
        const int top = hi;
        hi -= 1;
        const int guess = std::clamp(static_cast<int>(std::floor(static_cast<float>(top) * shrink)), lo, hi);
        if (fits(guess)) {
            lo = guess;
            if (guess < hi && !fits(guess + 1)) hi = guess;
        } else {
            hi = guess - 1;
        }
    }
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return LayOutAt(font, text, rect, s, static_cast<float>(lo));
}

} // namespace Engine::Fonts
