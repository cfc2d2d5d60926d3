/*
 * Builds one PNG overview picture from a set of screenshots. Each shot is decoded and halved, then
 * placed in a grid whose cells are as large as the widest and the tallest thumbnail, with its name
 * underneath and a heading on top. Unreadable shots are logged and left out; the result is false
 * only when none could be read or the file could not be written. Text is blended straight into the
 * sheet's pixels, so the background and each thumbnail must be there before the text over them.
 */
#include "ui/tour/ContactSheet.h"

#include "common/uikit/UiKit.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/text/Font.h"
#include "engine/texture/ImageCodec.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

namespace Kestrim::Pazzim::UI {
namespace {

// Pixels: kGap is both the outer margin and the space between cells, kLabel the strip under each
// cell. A single column may still exceed kMaxWidth.
constexpr int kGap = 24, kLabel = 44, kHeading = 84, kMaxWidth = 2400;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows top first
    // Pixels outside the picture are ignored, so callers may draw text across an edge. The alpha
    // byte is left alone, which keeps an opaque picture opaque.
    void Blend(int x, int y, UiKit::Rgba c, float alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const auto mix = [alpha](uint8_t d, uint8_t s) {
            return static_cast<uint8_t>(std::lround(d + (s - d) * std::min(1.f, alpha)));
        };
        p[0] = mix(p[0], c.r), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.b);
    }
};

// A screenshot at half size (2 x 2 boxes), opaque RGBA.
std::optional<Picture> HalfSize(const std::string& file) {
    auto bytes = Engine::Files::ReadAllBytes(file);
    std::string error;
    auto image = bytes ? Engine::ImageCodec::Decode(*bytes, &error) : std::nullopt;
    if (!image) {
        Engine::Debug::LogError("Tour: cannot read " + file + (error.empty() ? "" : ": " + error));
        return std::nullopt;
    }
    const int channels = Engine::Texture2D::BytesPerPixel(image->format);
    // Grey for a one-channel picture; the sheet is opaque.
    const auto value = [&](size_t at, int k) {
        return channels == 1 ? image->pixels[at] : image->pixels[at + k];
    };
    // An odd last row or column is dropped: a width of 1081 gives 540, and the boxes read columns
    // 0 to 1079.
    Picture half{image->width / 2, image->height / 2, {}};
    // The 255 fill supplies the alpha, since the loop below writes only the three colour bytes.
    half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4, 255);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += value((static_cast<size_t>(2 * y + dy) * image->width + 2 * x + dx) * channels,
                                     k);
                half.rgba[(static_cast<size_t>(y) * half.width + x) * 4 + k] = static_cast<uint8_t>(sum / 4);
            }
    return half;
}

std::unique_ptr<Engine::Fonts::FontFace> Face(int pixels) {
    Engine::Fonts::FontLoader* loader = Engine::Fonts::loader();
    return loader
               ? loader->Open(Engine::Fonts::Font::FontsFolder() + "/" + UiKit::Fonts::Bold + ".ttf", pixels)
               : nullptr;
}

// Skips missing glyphs just as Label does; otherwise the centring would be off.
float Width(const Engine::Fonts::FontFace& face, const std::u32string& chars) {
    float width = 0;
    for (char32_t c : chars)
        if (face.HasGlyph(c)) width += face.Render(c).advance;
    return width;
}

// Writes text in the UI's bold font with its baseline at `baseline`, centred on `centreX`, as large
// as `pixels` and small enough to fit `maxWidth`.
void Label(Picture& sheet, const std::string& text, int centreX, int baseline, int pixels, int maxWidth,
           UiKit::Rgba color) {
    const std::u32string chars = Engine::Fonts::DecodeUtf8(text);
    auto face = Face(pixels);
    if (!face) return;
    if (const float w = Width(*face, chars); w > static_cast<float>(maxWidth)) {
        // Shrinks in proportion, rounding down: 24 pixels at width 600 for a limit of 540 gives
        // 21. Below 8 it stops shrinking, so very long text can still be wider than the limit.
        face = Face(
            std::max(8, static_cast<int>(static_cast<float>(pixels) * static_cast<float>(maxWidth) / w)));
        if (!face) return;
    }
    const float width = Width(*face, chars);
    float pen = static_cast<float>(centreX) - width / 2;
    for (char32_t c : chars) {
        if (!face->HasGlyph(c)) continue;
        const Engine::Fonts::GlyphBitmap g = face->Render(c);
        const int left = static_cast<int>(std::lround(pen + g.offset.x));
        // The vertical offset runs upwards from the baseline to the bitmap's bottom row: baseline
        // 100, offset -5 and height 20 start at row 85.
        const int top = baseline - static_cast<int>(std::lround(g.offset.y)) - g.height;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                sheet.Blend(left + x, top + y, color, g.alpha[static_cast<size_t>(y) * g.width + x] / 255.f);
        // The pen stays fractional and only the drawing position is rounded, so rounding errors
        // don't add up along the text.
        pen += g.advance;
    }
}

} // namespace

bool WriteContactSheet(const std::vector<TourShot>& shots, const std::string& heading,
                       const std::string& file) {
    std::vector<std::pair<std::string, Picture>> thumbs;
    for (const TourShot& shot : shots)
        if (auto half = HalfSize(shot.file)) thumbs.emplace_back(shot.name, std::move(*half));
    // Must come before the layout, because the clamp below needs a count of at least 1.
    if (thumbs.empty()) {
        Engine::Debug::LogError("Tour: no screenshot for the contact sheet " + file);
        return false;
    }
    int cellW = 0, cellH = 0;
    for (const auto& [name, t] : thumbs)
        cellW = std::max(cellW, t.width), cellH = std::max(cellH, t.height);
    const int count = static_cast<int>(thumbs.size());
    // With cells 540 wide, 2376 / 564 gives 4 columns and a sheet 2280 wide; fewer shots than that
    // narrow it.
    const int columns = std::clamp((kMaxWidth - kGap) / (cellW + kGap), 1, count);
    // Rounds up, so 10 shots in 4 columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    Picture sheet{kGap + columns * (cellW + kGap), kHeading + rows * (cellH + kLabel + kGap), {}};
    const UiKit::Rgba back = UiKit::Colors::BackdropTop;
    sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4)
        sheet.rgba[i] = back.r, sheet.rgba[i + 1] = back.g, sheet.rgba[i + 2] = back.b,
        sheet.rgba[i + 3] = 255;
    Label(sheet, heading, sheet.width / 2, kHeading - 30, 40, sheet.width - 2 * kGap,
          UiKit::Colors::InkOnBackdrop);
    for (int i = 0; i < count; ++i) {
        const auto& [name, thumb] = thumbs[static_cast<size_t>(i)];
        const int x0 = kGap + (i % columns) * (cellW + kGap),
                  y0 = kHeading + (i / columns) * (cellH + kLabel + kGap);
        // A thumbnail smaller than the cell sits at its top left, while the name is centred on the
        // whole cell.
        for (int y = 0; y < thumb.height; ++y)
            std::copy_n(&thumb.rgba[static_cast<size_t>(y) * thumb.width * 4], thumb.width * 4,
                        &sheet.rgba[(static_cast<size_t>(y0 + y) * sheet.width + x0) * 4]);
        Label(sheet, name, x0 + cellW / 2, y0 + cellH + kLabel - 14, 24, cellW, UiKit::Colors::Coins);
    }
    const auto png =
        Engine::ImageCodec::EncodePng(sheet.width, sheet.height, Engine::TextureFormat::RGBA32, sheet.rgba);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers it too.
    if (!out) Engine::Debug::LogError("Tour: cannot write " + file);
    return static_cast<bool>(out);
}

} // namespace Kestrim::Pazzim::UI
