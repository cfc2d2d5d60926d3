#pragma once
// Overview sheets for people checking the content: all layouts drawn with their shapes, and a
// contact sheet of every picture.

#include "Catalog.h"

#include <filesystem>

namespace Quiltra::Gen {

void WriteLayoutSheet(const std::vector<Layout>& layouts, const std::filesystem::path& file);
// Reads the written preview pictures back from the content folder.
void WriteContactSheet(const ContentPlan& plan, const std::filesystem::path& contentDir,
                       const std::filesystem::path& file);

// Draws `text` (lower-case letters, digits, "_/.-") with a small bitmap font, top-left at (px, py).
void DrawLabel(Canvas& canvas, const std::string& text, int px, int py, int scale, Color color);

} // namespace Quiltra::Gen
