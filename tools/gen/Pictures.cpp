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

namespace {

// A picture that passes too few layouts is drawn again with another seed (the same composition, so
// that a pack keeps its twelve different scenes); only as a last resort as another composition.
constexpr int kAttempts = 16, kSeedAttempts = 12;

// The layouts a checked picture is played on: the planned ones when it passes all of them,
// otherwise a choice among those it passes. Empty when it passes too few.
std::vector<std::string> CheckedLayouts(const DecodedImage& image, const std::vector<Layout>& all,
                                        const std::vector<std::string>& planned, size_t index) {
    auto named = [&](const std::string& name) {
        return std::find_if(all.begin(), all.end(), [&](const Layout& l) { return l.name == name; });
    };
    bool allPass = std::all_of(planned.begin(), planned.end(), [&](const std::string& name) {
        auto it = named(name);
        return it != all.end() && CheckPieces(image, *it).Passes();
    });
    if (allPass) return planned;
    std::vector<const Layout*> passing = PassingLayouts(image, all);
    if (planned.size() == 1) { // an event puzzle: the passing layout closest below the planned one
        auto want = named(planned[0]);
        const Layout* best = nullptr;
        for (const Layout* l : passing)
            if (want == all.end() || l->pieces.size() <= want->pieces.size())
                if (!best || l->pieces.size() > best->pieces.size()) best = l;
        return best ? std::vector<std::string>{best->name} : std::vector<std::string>{};
    }
    std::vector<std::string> chosen = ChooseDifficulties(passing, index);
    // The very first puzzle starts on the four-piece layout whatever else changes.
    if (!chosen.empty() && planned[0] == "square22" && CheckPieces(image, *named("square22")).Passes())
        chosen[0] = "square22";
    return chosen;
}

} // namespace

void WritePictures(ContentPlan& plan, const std::vector<Layout>& layouts,
                   const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                   unsigned threads) {
    ParallelFor(plan.pictures.size(), threads, [&](size_t i) {
        PictureJob& job = plan.pictures[i];
        const uint64_t seed = job.seed;
        const int composition = job.composition;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            job.seed = seed + static_cast<uint64_t>(attempt) * 7919;
            if (attempt >= kSeedAttempts)
                job.composition = (composition + attempt - kSeedAttempts + 1) % kCompositions;
            Canvas full = RenderPicture(job);
            if (!job.twoSizes) {
                WriteJpeg(contentDir / (job.path + ".jpg"), full, kFullQuality);
                return;
            }
            std::filesystem::path file = contentDir / (job.path + "_960.jpg");
            WriteJpeg(file, full, kFullQuality);
            WriteJpeg(contentDir / (job.path + "_480.jpg"), full.Half(), kPreviewQuality);
            if (job.path == plan.firstLevelPicture)
                WriteJpeg(dataDir / "bundles" / "firstlevel" / "assets" / "bundles" / "firstlevel.jpg", full,
                          kFullQuality);
            DecodedImage played;
            if (!ReadJpeg(file, played)) throw std::runtime_error("cannot read back " + file.string());
            std::vector<std::string> checked = CheckedLayouts(played, layouts, job.layouts, i);
            if (!checked.empty()) {
                job.layouts = checked;
                return;
            }
        }
        throw std::runtime_error(job.path + " passes the content check on too few layouts");
    });
}

} // namespace Quiltra::Gen
