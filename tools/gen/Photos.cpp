#include "Photos.h"

#include "ImageFiles.h"
#include "Pictures.h"
#include "PieceCheck.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace Quiltra::Gen {

namespace {

constexpr int kPackId = 8;
constexpr const char* kPackName = "Photos";
constexpr int kFullQuality = 88, kPreviewQuality = 85;

// The photographs in play order, each with where its 3 : 4 window sits across the landscape
// photograph (0 at the left edge, 1 at the right), chosen to keep the subject in the picture.
struct PhotoSpec {
    const char* file;
    double across;
};
constexpr PhotoSpec kPhotos[] = {
    {"LadyBird.jpg", 0.62},   {"Aqua.jpg", 0.5},  {"Dune.jpg", 0.5},         {"FreshFlower.jpg", 0.5},
    {"Garden.jpg", 0.6},      {"Storm.jpg", 0.5}, {"YellowFlower.jpg", 0.5}, {"Blinds.jpg", 0.5},
    {"GreenMeadow.jpg", 0.5}, {"Wood.jpg", 0.5},  {"TwoWings.jpg", 0.55},    {"RainDrops.jpg", 0.5},
};
constexpr size_t kPreviewPhoto = 0;

DecodedImage ReadPhoto(const std::filesystem::path& file) {
    DecodedImage image;
    if (!ReadJpeg(file, image)) throw std::runtime_error("cannot read the photograph " + file.string());
    return image;
}

// The window of `image` of width / height = aspect at `across`, resized to width x height.
Canvas Crop(const DecodedImage& image, double aspect, double across, int width, int height) {
    int cw = image.width, ch = image.height;
    if (cw > ch * aspect)
        cw = static_cast<int>(ch * aspect);
    else
        ch = static_cast<int>(cw / aspect);
    int ox = static_cast<int>((image.width - cw) * std::clamp(across, 0.0, 1.0)),
        oy = (image.height - ch) / 2;
    Canvas window(cw, ch);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y + oy) * image.width + x + ox) * 3];
            window.At(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        }
    return window.Resized(width, height);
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
            Canvas preview = Crop(ReadPhoto(photoDir / kPhotos[kPreviewPhoto].file), 1.0,
                                  kPhotos[kPreviewPhoto].across, 480, 480);
            WriteJpeg(contentDir / ("collectionpreviews/" + lower + ".jpg"), preview, kFullQuality);
            return;
        }
        Canvas full = Crop(ReadPhoto(photoDir / kPhotos[i].file), 0.75, kPhotos[i].across, 720, 960);
        // Written under a working name first: the puzzle number is known once every photo is judged.
        PhotoResult& r = results[i];
        r.path = "collections/" + lower + "/candidate_" + std::to_string(i);
        WriteJpeg(contentDir / (r.path + "_960.jpg"), full, kFullQuality);
        WriteJpeg(contentDir / (r.path + "_480.jpg"), full.Half(), kPreviewQuality);
        DecodedImage played;
        if (!ReadJpeg(contentDir / (r.path + "_960.jpg"), played))
            throw std::runtime_error("cannot read back " + r.path);
        std::vector<const Layout*> passing = PassingLayouts(played, layouts);
        r.difficulties = ChooseDifficulties(passing, i);
        if (r.difficulties.empty())
            r.why = "it passes the content check on " + std::to_string(passing.size()) +
                    " layouts, too few for three difficulties";
    });

    PlannedPack pack{kPackId, kPackName, false, false, 0, {}};
    PictureGroup group{lower, {"collectionpreviews/" + lower + ".jpg"}};
    for (size_t i = 0; i < count; ++i) {
        const PhotoResult& r = results[i];
        if (r.difficulties.empty()) {
            std::cout << "quiltra-gen: photograph " << kPhotos[i].file << " left out: " << r.why << "\n";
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
