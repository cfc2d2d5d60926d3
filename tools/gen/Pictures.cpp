#include "Pictures.h"

#include "ImageFiles.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace Quiltra::Gen {

namespace {
constexpr int kFullQuality = 86, kPreviewQuality = 84;
}

void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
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
    if (failure) std::rethrow_exception(failure);
}

Canvas RenderPicture(const PictureJob& job) {
    Canvas canvas(job.width, job.height, job.view, {1, 1, 1, 1});
    Painter painter(canvas);
    PaintScene(job.theme, job.composition, job.seed, painter, job.frameW, job.frameH);
    return canvas;
}

void WritePictures(const ContentPlan& plan, const std::filesystem::path& contentDir,
                   const std::filesystem::path& dataDir, unsigned threads) {
    ParallelFor(plan.pictures.size(), threads, [&](size_t i) {
        const PictureJob& job = plan.pictures[i];
        Canvas full = RenderPicture(job);
        if (!job.twoSizes) {
            WriteJpeg(contentDir / (job.path + ".jpg"), full, kFullQuality);
            return;
        }
        WriteJpeg(contentDir / (job.path + "_960.jpg"), full, kFullQuality);
        WriteJpeg(contentDir / (job.path + "_480.jpg"), full.Half(), kPreviewQuality);
        if (job.path == plan.firstLevelPicture)
            WriteJpeg(dataDir / "bundles" / "firstlevel" / "assets" / "bundles" / "firstlevel.jpg", full,
                      kFullQuality);
    });
}

} // namespace Quiltra::Gen
