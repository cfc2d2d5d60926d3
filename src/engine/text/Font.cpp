/*
 * Turns a font name into a list of font files, and those files into glyphs cached per pixel size.
 * Load appends the fallback files, and AtPixelSize hands the list to a GlyphCache, which opens
 * faces through the installed loader and puts rendered bitmaps on the atlas. The atlas is shared,
 * so placing a glyph for one cache can drop the glyphs of the others; comparing generations is how
 * a cache notices. A loader has to be set before the first cache is built, since the constructor
 * alone reads the metrics.
 */
#include "engine/text/Font.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/text/GlyphAtlas.h"

#include <filesystem>
#include <map>

namespace Engine::Fonts {
namespace {
std::unique_ptr<FontLoader> installed;

std::string FindFile(const std::string& name) {
    static const std::map<std::string, std::string> aliases{{"UI", "Comfortaa-Regular"},
                                                            {"UIBold", "Comfortaa-Bold"},
                                                            {"Icons", "fontawesome-webfont"},
                                                            {"CJK", "wqy-microhei"},
                                                            {"Default", "Comfortaa-Regular"}};
    auto it = aliases.find(name);
    const std::string stem = it == aliases.end() ? name : it->second;
    // The empty extension comes last, so a name that already carries one, such as "X.ttf", is
    // tried as X.ttf.ttf and the like before it matches as it stands.
    for (const char* ext : {".ttf", ".ttc", ".otf", ""}) {
        const std::string path = Font::FontsFolder() + "/" + stem + ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}
} // namespace

std::string Font::FontsFolder() {
    return Application::streamingAssetsPath() + "/fonts";
}

Font::Font(std::string name, std::vector<std::string> files)
    : name_(std::move(name)), files_(std::move(files)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& name) {
    // Weak references let a font go with its last user, and a later Load then builds it anew. The
    // key is the name asked for, not the file, so "UI" and "Default" give two Font objects over
    // one file. A failed name leaves an empty entry, and the next call searches again.
    static std::map<std::string, std::weak_ptr<Font>> loaded;
    if (auto f = loaded[name].lock()) return f;
    const std::string file = FindFile(name);
    if (file.empty()) {
        Debug::LogError("Font '" + name + "' not found in " + FontsFolder());
        return nullptr;
    }
    std::vector<std::string> files{file};
    for (const char* fallback : {"CJK", "DejaVuSans"})
        if (const std::string f = FindFile(fallback); !f.empty() && f != file) files.push_back(f);
    auto font = std::shared_ptr<Font>(new Font(name, std::move(files)));
    loaded[name] = font;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load("UI");
    return font;
}

GlyphCache& Font::AtPixelSize(int pixels) {
    pixels = std::clamp(pixels, 4, 512);
    // Keyed by the clamped size, so requests for 2 and 4 share one cache. Callers must scale by
    // the cache's pixels(), not by the size they asked for.
    auto& cache = caches_[pixels];
    if (!cache) cache = std::make_unique<GlyphCache>(files_, pixels);
    return *cache;
}

void SetLoader(std::unique_ptr<FontLoader> l) {
    installed = std::move(l);
}
FontLoader* loader() {
    return installed.get();
}

GlyphCache::GlyphCache(const std::vector<std::string>& files, int pixels)
    : pixels_(pixels), files_(files), faces_(files.size()), opened_(files.size(), false),
      generation_(Atlas::Generation()) {
    if (!installed) {
        static bool warned = false;
        if (!warned) Debug::LogError("Fonts: no font back end is installed; text shows no glyphs");
        warned = true;
        return;
    }
    // The metrics are the first readable face's.
    for (size_t i = 0; i < files_.size(); ++i) {
        // Marked before the attempt, so a file that fails to open is not tried again for each
        // character. Files after the first readable one stay unmarked for FaceFor.
        opened_[i] = true;
        faces_[i] = installed->Open(files_[i], pixels);
        if (!faces_[i]) continue;
        main_ = static_cast<int>(i);
        ascent_ = faces_[i]->ascent();
        descent_ = faces_[i]->descent();
        lineSkip_ = faces_[i]->lineSkip();
        break;
    }
}

GlyphCache::~GlyphCache() = default;

// Earlier files win: a fallback is opened only once no file before it has the character.
const FontFace* GlyphCache::FaceFor(char32_t c) {
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (!opened_[i]) {
            opened_[i] = true;
            if (installed) faces_[i] = installed->Open(files_[i], pixels_);
        }
        if (faces_[i] && faces_[i]->HasGlyph(c)) return faces_[i].get();
    }
    return nullptr;
}

float GlyphCache::Kerning(char32_t a, char32_t b) {
    const FontFace* main = main_ < 0 ? nullptr : faces_[static_cast<size_t>(main_)].get();
    if (!main || !main->HasGlyph(a) || !main->HasGlyph(b)) return 0;
    return main->Kerning(a, b);
}

// The reference points into glyphs_ and lasts until a later Get finds or causes a new atlas
// generation and clears the map.
const Glyph& GlyphCache::Get(char32_t c) {
    if (generation_ != Atlas::Generation()) { // the atlas dropped this cache's glyphs
        glyphs_.clear();
        generation_ = Atlas::Generation();
    }
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    Glyph g;
    if (const FontFace* face = FaceFor(c)) {
        const GlyphBitmap bitmap = face->Render(c);
        g.advance = bitmap.advance;
        g.valid = true;
        ++renders_;
        if (bitmap.width > 0 && bitmap.height > 0)
            if (const auto placed = Atlas::Put(bitmap)) {
                g.offset = bitmap.offset;
                g.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
                g.page = placed->page;
                g.uv = placed->uv;
            }
        // g itself already lies on the fresh pages, so the older entries go first and g is stored
        // afterwards; clearing after storing would lose it.
        if (generation_ != Atlas::Generation()) { // placing it started a new generation
            glyphs_.clear();
            generation_ = Atlas::Generation();
        }
    }
    // A character without a face is stored too, with valid false and advance 0, which spares the
    // next call the search.
    return glyphs_[c] = g;
}

float GlyphCache::AdvanceOf(char32_t c) {
    // Outdated glyphs are passed over here but not cleared; that is left to Get. advances_
    // outlives generations, as an advance does not depend on the atlas.
    if (generation_ == Atlas::Generation())
        if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second.advance;
    if (auto it = advances_.find(c); it != advances_.end()) return it->second;
    const FontFace* face = FaceFor(c);
    return advances_[c] = face ? face->Advance(c) : 0;
}

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80             ? 0
                      : (c & 0xE0) == 0xC0 ? 1
                      : (c & 0xF0) == 0xE0 ? 2
                      : (c & 0xF8) == 0xF0 ? 3
                                           : -1;
        bool ok = n >= 0 && i + n < s.size();
        // Masks off the length bits: for n = 2, 0x3F >> 2 is 0x0F, so E2 82 AC starts at 2, grows
        // to 0x82 and ends as 0x20AC.
        char32_t cp = n <= 0 ? c : c & (0x3F >> n);
        for (int k = 1; ok && k <= n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A failed sequence consumes one byte only, so a good character after it survives: C3 41
        // gives U+FFFD and then 'A'.
        i += ok ? n + 1 : 1;
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace Engine::Fonts
