/*
 * Turns font files into faces that can be measured and rendered glyph by glyph, with SDL_ttf doing
 * the rasterising. CreateTtfLoader starts the font engine, the loader's Open wraps an opened font
 * in a TtfFace, and that face answers metric queries and produces alpha-only bitmaps. The engine
 * has to be running before a font can be opened.
 */
#include "platform/sdl/SdlFonts.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

namespace Engine::Platform {
namespace {

class TtfFace final : public Fonts::FontFace {
public:
    // Takes ownership: the destructor closes the font, so one handle must not be given to two
    // faces.
    explicit TtfFace(TTF_Font* face) : face_(face) {}
    ~TtfFace() override { TTF_CloseFont(face_); }
    float ascent() const override { return static_cast<float>(TTF_FontAscent(face_)); }
    float descent() const override { return static_cast<float>(TTF_FontDescent(face_)); }
    float lineSkip() const override { return static_cast<float>(TTF_FontLineSkip(face_)); }
    bool HasGlyph(char32_t c) const override { return TTF_GlyphIsProvided32(face_, c) != 0; }
    float Kerning(char32_t a, char32_t b) const override {
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face_, a, b));
    }

    float Advance(char32_t c) const override {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(face_, c, &minx, &maxx, &miny, &maxy, &advance);
        return static_cast<float>(advance);
    }

    Fonts::GlyphBitmap Render(char32_t c) const override {
        Fonts::GlyphBitmap g;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(face_, c, &minx, &maxx, &miny, &maxy, &advance);
        g.advance = static_cast<float>(advance);
        // Drawn in opaque white, so the surface's alpha is the glyph's coverage. If this fails,
        // the result still carries the advance set above.
        SDL_Surface* s = TTF_RenderGlyph32_Blended(face_, c, SDL_Color{255, 255, 255, 255});
        if (!s) return g;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return g;
        // Trim to the inked pixels; the surface's top is the face's ascent above the baseline and
        // its left edge the pen position moved left by any negative bearing.
        int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
        // Rows are pitch bytes apart, which can be more than w * 4, so the row offset has to come
        // from pitch.
        auto alphaAt = [&](int x, int y) {
            return static_cast<const uint8_t*>(argb->pixels)[y * argb->pitch + x * 4 + 3];
        };
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                if (alphaAt(x, y))
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        // x1 is still -1 when no pixel has ink, as for a space; the bitmap then stays empty.
        if (x1 >= x0) {
            g.width = x1 - x0 + 1, g.height = y1 - y0 + 1;
            g.alpha.resize(static_cast<size_t>(g.width) * g.height);
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    g.alpha[static_cast<size_t>(y) * g.width + x] = alphaAt(x0 + x, y0 + y);
            // The vertical offset runs from the baseline up to the bottom of the ink. With an
            // ascent of 20 and ink in rows 5 to 22 it is 20 - 23 = -3, so the glyph reaches three
            // pixels below the baseline.
            g.offset = {static_cast<float>(std::min(0, minx) + x0), ascent() - static_cast<float>(y1 + 1)};
        }
        SDL_FreeSurface(argb);
        return g;
    }

private:
    TTF_Font* face_;
};

class TtfLoader final : public Fonts::FontLoader {
public:
    std::unique_ptr<Fonts::FontFace> Open(const std::string& file, int pixels) override {
        TTF_Font* face = TTF_OpenFont(file.c_str(), pixels);
        if (!face) {
            Debug::LogError("Font file '" + file + "' cannot be read: " + TTF_GetError());
            return nullptr;
        }
        // Set before the face is handed out, so metrics and bitmaps share the same hinting.
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
        return std::make_unique<TtfFace>(face);
    }
};

} // namespace

std::unique_ptr<Fonts::FontLoader> CreateTtfLoader() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Debug::LogError(std::string("Fonts: cannot start the font engine: ") + TTF_GetError());
        return nullptr;
    }
    return std::make_unique<TtfLoader>();
}

} // namespace Engine::Platform
