#pragma once
// The pack of photographs: the nature photographs of Debian's mate-backgrounds package, cropped
// to the field's 3 : 4 shape at both picture sizes, each played only on layouts it passes the
// content check on.

#include "Catalog.h"

#include <filesystem>

namespace Quiltra::Gen {

// Crops and writes the photographs found in `photoDir` below the content folder, chooses each
// one's layouts, and appends the pack (with its preview picture and sheet group) to the plan.
// A photograph that passes on no layout of some difficulty is left out, and said so on stdout.
// Throws when a photograph is missing or cannot be read.
void AddPhotoPack(ContentPlan& plan, const std::vector<Layout>& layouts,
                  const std::filesystem::path& photoDir, const std::filesystem::path& contentDir,
                  unsigned threads);

} // namespace Quiltra::Gen
