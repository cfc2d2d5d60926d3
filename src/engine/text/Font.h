#pragma once
// Fonts by name from the data folder's fonts/ (a file stem such as "Comfortaa-Regular", or one of
// the aliases "UI", "UIBold", "Icons", "CJK"), each with fallbacks for characters it lacks (the
// CJK font, then DejaVu, opened the first time a character needs them), and their glyph caches:
// one per pixel size, filled on first use, their glyphs on the shared pages of GlyphAtlas.h.
#include "engine/core/Math.h"
#include "engine/text/FontFace.h"
#include "engine/texture/Texture2D.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Fonts {

struct Glyph {
    bool valid = false; // false: no font has this character (drawn as nothing)
    int page = 0;       // atlas page (Atlas::Page)
    Rect uv;            // in the atlas page
    Vector2 offset;     // bottom-left corner of the bitmap from the pen on the baseline, pixels
    Vector2 size;       // bitmap size, pixels
    float advance = 0;  // pixels
};

class GlyphCache;

class Font {
public:
    // The font of that name; null (and an error naming it) when no such font file exists.
    static std::shared_ptr<Font> Load(const std::string& name);
    // The UI font (never null while the fonts folder is there).
    static std::shared_ptr<Font> Default();
    static std::string FontsFolder(); // <read-only data folder>/fonts

    const std::string& name() const { return name_; }
    // The glyph cache at that pixel size (at least 4).
    GlyphCache& AtPixelSize(int pixels);
    ~Font();

private:
    Font(std::string name, std::vector<std::string> files);
    std::string name_;
    std::vector<std::string> files_; // the font first, then its fallbacks
    std::unordered_map<int, std::unique_ptr<GlyphCache>> caches_;
};

using FontPtr = std::shared_ptr<Font>;

class GlyphCache {
public:
    GlyphCache(const std::vector<std::string>& files, int pixels);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The glyph, rendered now if this cache has not got it in the atlas's current generation.
    const Glyph& Get(char32_t c);
    // The glyph's advance in pixels, from the rendered glyph or else the face's metrics alone
    // (laying text out at sizes it is not shown at renders nothing).
    float AdvanceOf(char32_t c);
    float Kerning(char32_t a, char32_t b);
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative: below the baseline
    float lineSkip() const { return lineSkip_; }
    int pixels() const { return pixels_; }
    size_t glyphCount() const { return glyphs_.size(); }
    uint64_t renders() const { return renders_; } // glyphs rendered so far (cache misses)

private:
    const FontFace* FaceFor(char32_t c);
    int pixels_;
    std::vector<std::string> files_;
    // The font first, then its fallbacks, each opened when a character first needs it (null: not
    // opened yet, or unreadable when `opened_` says it was tried).
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::vector<bool> opened_;
    int main_ = -1; // the face whose metrics and kerning the text uses
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<char32_t, float> advances_; // measured without rendering
    uint64_t generation_ = 0;                      // of the atlas the glyphs are on
    float ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    uint64_t renders_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);

} // namespace Engine::Fonts
