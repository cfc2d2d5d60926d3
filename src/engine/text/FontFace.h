#pragma once
// The glyph duty of a back end: opening a font file at a pixel size and rendering single glyphs
// as alpha bitmaps. Installed once per process (Fonts::SetLoader); the glyph caches use it.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Fonts {

// One rendered glyph, trimmed to its inked pixels.
struct GlyphBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha; // width x height, first row at the top
    Vector2 offset;             // bottom-left corner from the pen on the baseline, pixels (y up)
    float advance = 0;          // pixels
};

// One font file at one pixel size.
class FontFace {
public:
    virtual ~FontFace() = default;
    virtual float ascent() const = 0;
    virtual float descent() const = 0; // negative: below the baseline
    virtual float lineSkip() const = 0;
    virtual bool HasGlyph(char32_t c) const = 0;
    virtual float Kerning(char32_t a, char32_t b) const = 0;
    // How far the pen moves past a glyph the face has, without rendering it (pixels).
    virtual float Advance(char32_t c) const = 0;
    // Renders a glyph the face has; an empty bitmap for one without ink (a space).
    virtual GlyphBitmap Render(char32_t c) const = 0;
};

class FontLoader {
public:
    virtual ~FontLoader() = default;
    // Null (with an error naming the file) when the file cannot be read.
    virtual std::unique_ptr<FontFace> Open(const std::string& file, int pixels) = 0;
};

void SetLoader(std::unique_ptr<FontLoader> loader);
FontLoader* loader(); // null until a back end installed one

} // namespace Engine::Fonts
