#pragma once
// Draws every planned picture and writes it as JPEG below the content folder.

#include "Catalog.h"

#include <filesystem>

namespace Quiltra::Gen {

Canvas RenderPicture(const PictureJob& job);
// Writes all pictures (spread over `threads` workers) and the first-level archive picture. Every
// puzzle picture is read back and checked on the layouts it is played on (PieceCheck.h); one that
// fails is drawn again with another seed. Throws, naming the picture, when every seed fails.
void WritePictures(const ContentPlan& plan, const std::vector<Layout>& layouts,
                   const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                   unsigned threads);

// Runs work(i) for i in [0, count) on `threads` workers; the first exception is rethrown.
void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t)>& work);

} // namespace Quiltra::Gen
