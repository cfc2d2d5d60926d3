#include "Photos.h"

#include "ImageFiles.h"
#include "Pictures.h"
#include "PieceCheck.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <tuple>

namespace Quiltra::Gen {

namespace {

constexpr int kPackId = 8;
constexpr const char* kPackName = "Photos";
constexpr int kFullQuality = 88, kPreviewQuality = 85;
// How many of a photograph's best windows are written and checked at full size before it is left out.
constexpr size_t kWindowsWritten = 3;

// The photographs in play order; the first also gives the pack's preview, a square around
// `across` (0 at the photograph's left edge, 1 at its right).
constexpr const char* kPhotos[] = {"LadyBird.jpg",    "Aqua.jpg",  "Dune.jpg",         "FreshFlower.jpg",
                                   "Garden.jpg",      "Storm.jpg", "YellowFlower.jpg", "Blinds.jpg",
                                   "GreenMeadow.jpg", "Wood.jpg",  "TwoWings.jpg",     "RainDrops.jpg"};
constexpr size_t kPreviewPhoto = 0;
constexpr double kPreviewAcross = 0.62;

DecodedImage ReadPhoto(const std::filesystem::path& file) {
    DecodedImage image;
    if (!ReadJpeg(file, image) || image.channels != 3)
        throw std::runtime_error("cannot read the photograph " + file.string());
    return image;
}

// Where a crop sits in the photograph: the largest window of the wanted shape, shrunk by `scale`,
// placed at `across` and `down` (0 to 1) of the room left around it.
struct Window {
    double across, down, scale;
};

// The window of `image` with width / height = aspect, area-averaged down to width x height.
DecodedImage Crop(const DecodedImage& image, double aspect, Window w, int width, int height) {
    double cw = image.width, ch = image.height;
    if (cw > ch * aspect)
        cw = ch * aspect;
    else
        ch = cw / aspect;
    cw *= w.scale, ch *= w.scale;
    const double ox = (image.width - cw) * std::clamp(w.across, 0.0, 1.0),
                 oy = (image.height - ch) * std::clamp(w.down, 0.0, 1.0);
    const double sx = cw / width, sy = ch / height;
    DecodedImage out{width, height, 3, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        int ya = static_cast<int>(oy + y * sy), yb = std::max(ya + 1, static_cast<int>(oy + (y + 1) * sy));
        yb = std::min(yb, image.height);
        for (int x = 0; x < width; ++x) {
            int xa = static_cast<int>(ox + x * sx),
                xb = std::max(xa + 1, static_cast<int>(ox + (x + 1) * sx));
            xb = std::min(xb, image.width);
            int sum[3] = {0, 0, 0}, n = 0;
            for (int yy = ya; yy < yb; ++yy)
                for (int xx = xa; xx < xb; ++xx, ++n)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += image.pixels[(static_cast<size_t>(yy) * image.width + xx) * 3 + k];
            for (int k = 0; k < 3; ++k)
                out.pixels[(static_cast<size_t>(y) * width + x) * 3 + k] =
                    static_cast<uint8_t>(sum[k] / std::max(1, n));
        }
    }
    return out;
}

Canvas ToCanvas(const DecodedImage& image) {
    Canvas canvas(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
            canvas.At(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        }
    return canvas;
}

// The windows tried for a photograph: full-height crops from its left edge to its right, and
// closer crops into each part of it.
std::vector<Window> Windows() {
    std::vector<Window> windows;
    for (int i = 0; i <= 8; ++i)
        windows.push_back({i / 8.0, 0.5, 1});
    for (double scale : {0.8, 0.64})
        for (int i = 0; i <= 4; ++i)
            for (double down : {0.0, 0.5, 1.0})
                windows.push_back({i / 4.0, down, scale});
    return windows;
}

// How well a crop plays: whether it has three difficulties, then on how many layouts it passes,
// then how many pieces its hardest difficulty has.
struct Score {
    bool playable = false;
    size_t passing = 0, hardest = 0;
    bool operator<(const Score& o) const {
        return std::tie(playable, passing, hardest) < std::tie(o.playable, o.passing, o.hardest);
    }
};

Score ScoreOf(const DecodedImage& crop, const std::vector<Layout>& layouts, size_t index,
              std::vector<std::string>& difficulties) {
    std::vector<const Layout*> passing = PassingLayouts(crop, layouts);
    difficulties = ChooseDifficulties(passing, index);
    Score score{!difficulties.empty(), passing.size(), 0};
    for (const Layout& l : layouts)
        if (!difficulties.empty() && l.name == difficulties[2]) score.hardest = l.pieces.size();
    return score;
}

struct PhotoResult {
    std::string path;
    std::vector<std::string> difficulties; // empty when left out
    std::string why;
};

} // namespace

void AddPhotoPack(ContentPlan& plan, const std::vector<Layout>& layouts,
                  const std::filesystem::path& photoDir, const std::filesystem::path& contentDir,
                  unsigned threads) {
    const std::string lower = "photos";
    const size_t count = std::size(kPhotos);
    std::vector<PhotoResult> results(count);
    ParallelFor(count + 1, threads, [&](size_t i) {
        if (i == count) { // the pack's preview: a square of the first photograph
            DecodedImage preview =
                Crop(ReadPhoto(photoDir / kPhotos[kPreviewPhoto]), 1.0, {kPreviewAcross, 0.5, 1}, 480, 480);
            WriteJpeg(contentDir / ("collectionpreviews/" + lower + ".jpg"), ToCanvas(preview), kFullQuality);
            return;
        }
        const DecodedImage photo = ReadPhoto(photoDir / kPhotos[i]);
        // Windows are judged on a small crop (fast, and the figures barely change with the size);
        // the best ones are then written and checked again as the game shows them.
        std::vector<std::pair<Score, Window>> ranked;
        std::vector<std::string> difficulties;
        for (const Window& w : Windows())
            ranked.push_back({ScoreOf(Crop(photo, 0.75, w, 360, 480), layouts, i, difficulties), w});
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return b.first < a.first; });
        PhotoResult& r = results[i];
        // Written under a working name first: the puzzle number is known once every photo is judged.
        r.path = "collections/" + lower + "/candidate_" + std::to_string(i);
        for (size_t k = 0; k < std::min<size_t>(kWindowsWritten, ranked.size()); ++k) {
            if (!ranked[k].first.playable) break;
            Canvas full = ToCanvas(Crop(photo, 0.75, ranked[k].second, 720, 960));
            WriteJpeg(contentDir / (r.path + "_960.jpg"), full, kFullQuality);
            WriteJpeg(contentDir / (r.path + "_480.jpg"), full.Half(), kPreviewQuality);
            DecodedImage played;
            if (!ReadJpeg(contentDir / (r.path + "_960.jpg"), played))
                throw std::runtime_error("cannot read back " + r.path);
            ScoreOf(played, layouts, i, r.difficulties);
            if (!r.difficulties.empty()) return;
        }
        r.why = "its best crop passes the content check on " + std::to_string(ranked.front().first.passing) +
                " layouts, too few for three difficulties of growing piece counts";
    });

    PlannedPack pack{kPackId, kPackName, false, false, 0, {}};
    PictureGroup group{lower, {"collectionpreviews/" + lower + ".jpg"}};
    for (size_t i = 0; i < count; ++i) {
        const PhotoResult& r = results[i];
        if (r.difficulties.empty()) {
            std::cout << "quiltra-gen: photograph " << kPhotos[i] << " left out: " << r.why << "\n";
            for (const char* size : {"_960.jpg", "_480.jpg"})
                std::filesystem::remove(contentDir / (r.path + size));
            continue;
        }
        int id = static_cast<int>(pack.puzzles.size()) + 1;
        std::string path = "collections/" + lower + "/" + lower + std::to_string(id);
        for (const char* size : {"_960.jpg", "_480.jpg"})
            std::filesystem::rename(contentDir / (r.path + size), contentDir / (path + size));
        PlannedPuzzle p{
            id, "pp" + std::to_string(kPackId) + "p" + std::to_string(id), r.difficulties, "", id % 5 == 4,
            {}};
        p.preset = p.difficulties[1];
        pack.puzzles.push_back(p);
        group.files.push_back(path + "_480.jpg");
    }
    if (pack.puzzles.empty()) throw std::runtime_error("no photograph passes the content check");
    plan.packs.push_back(pack);
    plan.groups.push_back(group);
}

} // namespace Quiltra::Gen
