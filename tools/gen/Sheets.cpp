/*
 * Lays out grids of labelled cells on one large canvas and writes each as a PNG. The layout sheet
 * has cells of one size, so its canvas size follows from the item count, while the contact sheet
 * adds up the height of its groups first and then walks them again to paste thumbnails. Both put a
 * strip under each cell for the label, drawn from a built-in bitmap font. Positions are pixels
 * from the top left corner of the sheet.
 */
#include "Sheets.h"

#include "ImageFiles.h"
#include "LayoutFiles.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace Quiltra::Gen {

namespace {

// 3 x 5 glyphs, rows from the top.
const std::map<char, const char*>& Glyphs() {
    // Each string holds 15 cells row by row, so row r and column c sit at index r * 3 + c; a new
    // glyph needs all 15, since DrawLabel reads them without a length check.
    static const std::map<char, const char*> glyphs = {
        {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"},
        {'3', "111001111001111"}, {'4', "101101111001001"}, {'5', "111100111001111"},
        {'6', "111100111101111"}, {'7', "111001001001001"}, {'8', "111101111101111"},
        {'9', "111101111001111"}, {'a', "010101111101101"}, {'b', "110101110101110"},
        {'c', "011100100100011"}, {'d', "110101101101110"}, {'e', "111100110100111"},
        {'f', "111100110100100"}, {'g', "011100101101011"}, {'h', "101101111101101"},
        {'i', "111010010010111"}, {'j', "001001001101010"}, {'k', "101101110101101"},
        {'l', "100100100100111"}, {'m', "101111111101101"}, {'n', "110101101101101"},
        {'o', "010101101101010"}, {'p', "110101110100100"}, {'q', "010101101110011"},
        {'r', "110101110101101"}, {'s', "011100010001110"}, {'t', "111010010010010"},
        {'u', "101101101101111"}, {'v', "101101101101010"}, {'w', "101101111111101"},
        {'x', "101101010101101"}, {'y', "101101010010010"}, {'z', "111001010100111"},
        {'_', "000000000000111"}, {'/', "001001010100100"}, {'.', "000000000000010"},
        {'-', "000000111000000"},
    };
    return glyphs;
}

constexpr int kCellW = 180, kCellH = 240, kLabelH = 16, kMargin = 8;

// Rounds the row count up: 9 items in 8 columns give (9 + 7) / 8 = 2 rows. With 180 x 240 cells
// that is 8 + 8 * 188 = 1512 by 8 + 2 * 264 = 536 pixels.
Canvas Sheet(size_t count, int columns, int cellW, int cellH) {
    int rows = static_cast<int>((count + columns - 1) / columns);
    return Canvas(kMargin + columns * (cellW + kMargin), kMargin + rows * (cellH + kLabelH + kMargin), {},
                  {0.12f, 0.13f, 0.16f, 1});
}

// Uses the same pitch as Sheet, so both must be called with the same columns and cell size. Index
// 10 in 8 columns is column 2, row 1, with its corner at (384, 272) for 180 x 240 cells. A smaller
// cell is centred.
void PlaceInSheet(Canvas& sheet, const Canvas& cell, size_t index, int columns, int cellW, int cellH,
                  const std::string& label) {
    int col = static_cast<int>(index % columns), row = static_cast<int>(index / columns);
    int x = kMargin + col * (cellW + kMargin), y = kMargin + row * (cellH + kLabelH + kMargin);
    sheet.Paste(cell, x + (cellW - cell.Width()) / 2, y + (cellH - cell.Height()) / 2);
    DrawLabel(sheet, label, x, y + cellH + 3, 2, {0.9f, 0.9f, 0.9f, 1});
}

} // namespace

// Each character takes 4 * scale pixels, three glyph columns and one blank. The position comes
// from the index in the text, so a character without a glyph, such as a space, leaves a gap
// instead of closing up. Upper case is drawn with the lower-case glyphs.
void DrawLabel(Canvas& canvas, const std::string& text, int px, int py, int scale, Color color) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto it = Glyphs().find(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));
        if (it == Glyphs().end()) continue;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (it->second[r * 3 + c] == '1')
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            canvas.Blend(px + static_cast<int>(i) * 4 * scale + c * scale + dx,
                                         py + r * scale + dy, color, 1);
    }
}

void WriteLayoutSheet(const std::vector<Layout>& layouts, const std::filesystem::path& file) {
    const int columns = 8;
    Canvas sheet = Sheet(layouts.size(), columns, kCellW, kCellH);
    for (size_t i = 0; i < layouts.size(); ++i) {
        Canvas cell(kCellW, kCellH, {}, {0.25f, 0.26f, 0.3f, 1});
        // Drawn on a canvas of its own and then blended over the lighter cell colour, which sets
        // the cell apart from the sheet's background.
        Canvas drawn = DrawLayout(layouts[i], kCellW, kCellH, 1.0, true);
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x)
                cell.Blend(x, y, drawn.At(x, y), 1);
        PlaceInSheet(sheet, cell, i, columns, kCellW, kCellH,
                     layouts[i].name + " " + std::to_string(layouts[i].pieces.size()));
    }
    WritePng(file, sheet);
}

void WriteContactSheet(const ContentPlan& plan, const std::filesystem::path& contentDir,
                       const std::filesystem::path& file) {
    // One block per group: its title, then its pictures in rows (a pack's preview first).
    const int columns = 13, thumbW = 120, thumbH = 160, titleH = 22;
    // Rounded up, so 14 files take 2 rows; an empty group takes none but still gets its title.
    auto rowsOf = [&](const PictureGroup& g) {
        return static_cast<int>((g.files.size() + columns - 1) / columns);
    };
    const int rowH = thumbH + kLabelH + kMargin;
    // This sum must match how top advances in the loop below, or the last groups would not fit the
    // canvas. A group of 14 files adds 22 + 2 * 184 + 8 = 398.
    int height = kMargin;
    for (const PictureGroup& g : plan.groups)
        height += titleH + rowsOf(g) * rowH + kMargin;
    Canvas sheet(kMargin + columns * (thumbW + kMargin), height, {}, {0.12f, 0.13f, 0.16f, 1});
    int top = kMargin;
    for (const PictureGroup& g : plan.groups) {
        DrawLabel(sheet, g.title, kMargin, top + 2, 3, {1, 0.85f, 0.4f, 1});
        top += titleH;
        for (size_t i = 0; i < g.files.size(); ++i) {
            std::filesystem::path path = contentDir / g.files[i];
            DecodedImage image;
            if (!ReadJpeg(path, image)) throw std::runtime_error("cannot read back " + path.string());
            Canvas picture(image.width, image.height);
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    // Three bytes per pixel, rows without padding. The cast makes the index
                    // arithmetic size_t before it can overflow an int.
                    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
                    picture.At(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
                }
            // Fits the width and caps the height at the cell: 480 x 640 becomes 120 x 160, and 480
            // x 480 becomes 120 x 120 with 20 pixels above and below.
            int h = std::min(thumbH, thumbW * image.height / std::max(1, image.width));
            int col = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
            int x = kMargin + col * (thumbW + kMargin), y = top + row * rowH;
            sheet.Paste(picture.Resized(thumbW, h), x, y + (thumbH - h) / 2);
            // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the
            // whole name.
            std::string name = g.files[i].substr(g.files[i].find_last_of('/') + 1);
            name = name.substr(0, name.rfind(".jpg"));
            // The size test keeps a name that is nothing but the suffix from becoming empty.
            if (name.size() > 4 && name.ends_with("_480")) name.resize(name.size() - 4);
            DrawLabel(sheet, name, x, y + thumbH + 3, 2, {0.9f, 0.9f, 0.9f, 1});
        }
        top += rowsOf(g) * rowH + kMargin;
    }
    WritePng(file, sheet);
}

} // namespace Quiltra::Gen
