/*
 * Draws the planned pictures on several threads, saves them as JPEG and tests the puzzle pictures
 * as they come back from disk. WritePictures hands each job to a worker, which renders it, writes
 * the files, reads the large one back and puts it through CheckOnLayouts. A picture that fails
 * goes round again with a new seed until one passes or the attempts run out. The workers read the
 * same plan and layouts, and each changes just its own copy of the job.
 */
#include "Pictures.h"

#include "ImageFiles.h"
#include "PieceCheck.h"

#include <algorithm>
#include <stdexcept>

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace Quiltra::Gen {

namespace {
constexpr int kFullQuality = 86, kPreviewQuality = 84;
}

// The calling thread is one of the workers, so `threads` of 0 or 1 starts no other thread and runs
// everything here.
void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
        // The atomic increment gives each index to one worker. An exception does not stop the
        // loop: the remaining indices still run.
        for (size_t i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::max(1u, threads); ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    // Rethrown after the joins, because the workers use this function's locals by reference.
    if (failure) std::rethrow_exception(failure);
}

Canvas RenderPicture(const PictureJob& job) {
    Canvas canvas(job.width, job.height, job.view, {1, 1, 1, 1});
    Painter painter(canvas);
    PaintScene(job.theme, job.composition, job.seed, painter, job.frameW, job.frameH);
    return canvas;
}

namespace {

// A puzzle picture that fails the content check on one of its layouts is drawn again with another
// seed: the same composition, so that a pack keeps its twelve different scenes.
constexpr int kAttempts = 12;

// The check of a picture on its layouts, hardest (most pieces) first so that a failing picture is
// found out early: the first failing result, or the closest passing one.
PieceCheckResult CheckOnLayouts(const DecodedImage& image, const std::vector<Layout>& all,
                                const std::vector<std::string>& names, std::string& worstLayout) {
    std::vector<const Layout*> played;
    for (const std::string& name : names) {
        auto it = std::find_if(all.begin(), all.end(), [&](const Layout& l) { return l.name == name; });
        if (it == all.end()) throw std::runtime_error("the catalog plays an unknown layout " + name);
        played.push_back(&*it);
    }
    std::sort(played.begin(), played.end(),
              [](const Layout* a, const Layout* b) { return a->pieces.size() > b->pieces.size(); });
    PieceCheckResult worst;
    double margin = 1e9;
    // A failing margin is below 0 and a passing one is not, so a failing result replaces the
    // earlier ones before the loop stops.
    for (const Layout* l : played) {
        PieceCheckResult r = CheckPieces(image, *l);
        if (r.Margin() < margin) margin = r.Margin(), worst = r, worstLayout = l->name;
        if (!r.Passes()) break;
    }
    return worst;
}

} // namespace

void WritePictures(const ContentPlan& plan, const std::vector<Layout>& layouts,
                   const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                   unsigned threads) {
    ParallelFor(plan.pictures.size(), threads, [&](size_t i) {
        PictureJob job = plan.pictures[i];
        std::string failure;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            // Counted from the planned seed, so a rerun tries the same seeds in the same order:
            // seed, seed + 7919, and so on up to seed + 87109.
            job.seed = plan.pictures[i].seed + static_cast<uint64_t>(attempt) * 7919;
            Canvas full = RenderPicture(job);
            // A picture of one size is written once and not checked.
            if (!job.twoSizes) {
                WriteJpeg(contentDir / (job.path + ".jpg"), full, kFullQuality);
                return;
            }
            std::filesystem::path file = contentDir / (job.path + "_960.jpg");
            // Written before the check because the check reads this file; a retry overwrites it.
            WriteJpeg(file, full, kFullQuality);
            WriteJpeg(contentDir / (job.path + "_480.jpg"), full.Half(), kPreviewQuality);
            if (job.path == plan.firstLevelPicture)
                WriteJpeg(dataDir / "bundles" / "firstlevel" / "assets" / "bundles" / "firstlevel.jpg", full,
                          kFullQuality);
            if (job.layouts.empty()) return;
            DecodedImage played;
            // The check sees the decoded file, with the losses of JPEG compression in it.
            if (!ReadJpeg(file, played)) throw std::runtime_error("cannot read back " + file.string());
            std::string layout;
            PieceCheckResult r = CheckOnLayouts(played, layouts, job.layouts, layout);
            if (r.Passes()) return;
            failure = "on " + layout + ": " + r.Describe();
        }
        throw std::runtime_error(job.path + " fails the content check with every seed tried; the last " +
                                 failure);
    });
}

} // namespace Quiltra::Gen
