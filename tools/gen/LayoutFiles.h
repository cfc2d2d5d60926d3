#pragma once
// Writes the field layouts as view templates ("Gameplay/<name>"), the list of layout names, the
// start-mask archive (one mask picture per layout) and the drawing used by the layouts sheet.

#include "Canvas.h"
#include "JsonFiles.h"
#include "Layouts.h"

#include <filesystem>
#include <vector>

namespace Quiltra::Gen {

// The template document of one layout.
Json LayoutTemplate(const Layout& layout);
void WriteLayouts(const std::vector<Layout>& layouts, const std::filesystem::path& dataDir);

// The layout drawn into a canvas of the given size: white pieces (or one colour per shape), each
// shrunk by `gap` pixels so that neighbours stay apart.
Canvas DrawLayout(const Layout& layout, int width, int height, double gap, bool coloured);
// bundles/startmasks/assets/bundles/startmasks/<name>.png: white pieces on transparency.
void WriteStartMasks(const std::vector<Layout>& layouts, const std::filesystem::path& dataDir);

} // namespace Quiltra::Gen
