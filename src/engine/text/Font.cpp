#include "engine/text/Font.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>

namespace Engine::Fonts {
namespace {
constexpr int kPageSize = 1024;

bool InitTtf() {
    static const bool ok = [] {
        if (TTF_Init() != 0) {
            Debug::LogError(std::string("Fonts: cannot start the font engine: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

std::string FindFile(const std::string& name) {
    static const std::map<std::string, std::string> aliases{{"UI", "Comfortaa-Regular"},
                                                            {"UIBold", "Comfortaa-Bold"},
                                                            {"Icons", "fontawesome-webfont"},
                                                            {"CJK", "wqy-microhei"},
                                                            {"Default", "Comfortaa-Regular"}};
    auto it = aliases.find(name);
    const std::string stem = it == aliases.end() ? name : it->second;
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
    auto& cache = caches_[pixels];
    if (!cache) cache = std::make_unique<GlyphCache>(files_, pixels);
    return *cache;
}

GlyphCache::GlyphCache(const std::vector<std::string>& files, int pixels) : pixels_(pixels) {
    if (!InitTtf()) return;
    for (const std::string& f : files) {
        TTF_Font* face = TTF_OpenFont(f.c_str(), pixels);
        if (!face) {
            Debug::LogError("Font file '" + f + "' cannot be read: " + TTF_GetError());
            continue;
        }
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
        faces_.push_back(face);
    }
    if (faces_.empty()) return;
    auto* main = static_cast<TTF_Font*>(faces_[0]);
    ascent_ = static_cast<float>(TTF_FontAscent(main));
    descent_ = static_cast<float>(TTF_FontDescent(main));
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(main));
}

GlyphCache::~GlyphCache() {
    for (void* f : faces_)
        TTF_CloseFont(static_cast<TTF_Font*>(f));
}

float GlyphCache::Kerning(char32_t a, char32_t b) {
    if (faces_.empty()) return 0;
    auto* main = static_cast<TTF_Font*>(faces_[0]);
    if (!TTF_GlyphIsProvided32(main, a) || !TTF_GlyphIsProvided32(main, b)) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(main, a, b));
}

const Glyph& GlyphCache::Get(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[c];
    TTF_Font* face = nullptr;
    for (void* f : faces_)
        if (TTF_GlyphIsProvided32(static_cast<TTF_Font*>(f), c)) {
            face = static_cast<TTF_Font*>(f);
            break;
        }
    if (!face) return g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(face, c, &minx, &maxx, &miny, &maxy, &advance);
    g.advance = static_cast<float>(advance);
    g.valid = true;
    ++renders_;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face, c, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return g;
    // Trim to the inked pixels; the surface's top is the face's ascent above the baseline and its
    // left edge the pen position moved left by any negative bearing.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        return static_cast<const uint8_t*>(argb->pixels)[y * argb->pitch + x * 4 + 3];
    };
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y))
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 >= x0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[static_cast<size_t>(h - 1 - y) * w + x] = alphaAt(x0 + x, y0 + y);
        const float ascent = static_cast<float>(TTF_FontAscent(face));
        g.offset = {static_cast<float>(std::min(0, minx) + x0), ascent - static_cast<float>(y1 + 1)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        Place(g, w, h, alpha);
    }
    SDL_FreeSurface(argb);
    return g;
}

void GlyphCache::Place(Glyph& g, int w, int h, const std::vector<uint8_t>& alpha) {
    if (w + 2 > kPageSize || h + 2 > kPageSize) {
        g.size = {0, 0};
        return;
    }
    if (pages_.empty() || shelfX_ + w + 1 > kPageSize) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + 1 > kPageSize) {
        auto page = std::make_shared<Texture2D>(kPageSize, kPageSize, TextureFormat::RGBA32);
        page->name = "glyphs";
        auto px = page->GetRawTextureDataMutable();
        for (size_t i = 0; i < px.size(); i += 4)
            px[i] = px[i + 1] = px[i + 2] = 255, px[i + 3] = 0;
        pages_.push_back(page);
        shelfX_ = shelfY_ = 1;
        shelfH_ = 0;
    }
    Texture2D& page = *pages_.back();
    auto px = page.GetRawTextureDataMutable();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[(static_cast<size_t>(shelfY_ + y) * kPageSize + shelfX_ + x) * 4 + 3] =
                alpha[static_cast<size_t>(y) * w + x];
    page.Apply(false);
    g.page = static_cast<int>(pages_.size()) - 1;
    const float k = 1.f / kPageSize;
    g.uv = {shelfX_ * k, shelfY_ * k, w * k, h * k};
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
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
        char32_t cp = n <= 0 ? c : c & (0x3F >> n);
        for (int k = 1; ok && k <= n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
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
