// The image loader against the loopback content server: 100 preview pictures, first from the
// network (empty disk cache), then from the disk cache. In the same run, the baseline: curl
// fetching the same files with four parallel transfers (as it does by default, and with
// --parallel-immediate), then decoding them one by one; and the decoding alone (one thread, and
// on the decode threads), to show what bounds the cache pass.
// Frames are run back to back with a 0.5 ms pause, as a fast frame loop would.
#include "ContentServer.h"
#include "content/images/ImageLoader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/files/Files.h"
#include "engine/texture/ImageCodec.h"
#include "engine/texture/TextureDecoder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

using Kestrim::Pazzim::Core::Managers::ImageLoader;
namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 100;

std::string PicturePath(int n) {
    return "sort/sort" + std::to_string(n) + "_480.jpg";
}

// A 480 x 360 picture with smooth colour fields and some texture, so it compresses like a photo.
std::vector<uint8_t> MakePicture(int n) {
    std::mt19937 random(n);
    std::vector<uint8_t> px;
    px.reserve(480 * 360 * 3);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 480; ++x) {
            const int noise = int(random() % 24);
            px.push_back(uint8_t((x * 255 / 480 + n * 37 + noise) & 255));
            px.push_back(uint8_t((y * 255 / 360 + n * 11 + noise) & 255));
            px.push_back(uint8_t(((x + y) / 4 + n * 53) & 255));
        }
    return Engine::ImageCodec::EncodeJpeg(480, 360, Engine::TextureFormat::RGB24, px, 85);
}

// The content folder, the server, and a data folder of its own, made once for the whole run.
struct World {
    fs::path root = fs::temp_directory_path() / ("quiltra-bench-" + std::to_string(::getpid()));
    QuiltraTools::ContentServer server{(root / "content").string()};
    ImageLoader* loader = nullptr;
    std::vector<std::vector<uint8_t>> files;

    World() {
        Engine::Debug::SetQuiet(true);
        Engine::MainThread::MarkMain();
        for (int n = 1; n <= kPictures; ++n) {
            files.push_back(MakePicture(n));
            Engine::Files::WriteAllBytes((root / "content" / PicturePath(n)).string(), files.back());
        }
        Engine::Application::SetPersistentDataPath((root / "data").string());
        server.Start();
        loader = Engine::GameObject::Create("ImageLoader")->AddComponent<ImageLoader>();
    }
    ~World() {
        server.Stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string Url(int n) const { return server.BaseUrl() + PicturePath(n); }

    // Asks for every picture and runs frames until all have answered; returns how many failed.
    int LoadAll() {
        int answered = 0, failed = 0;
        for (int n = 1; n <= kPictures; ++n)
            loader->LoadImageAsync(Url(n), true, nullptr, [&](Engine::TexturePtr t, bool, int) {
                ++answered;
                if (!t) ++failed;
            });
        RunFramesUntil([&] { return answered == kPictures; });
        return failed;
    }
    void RunFramesUntil(const std::function<bool()>& done) {
        while (!done()) {
            Engine::MainThread::Drain();
            loader->Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    void FinishCacheWrites() {
        RunFramesUntil([&] { return loader->PendingCacheWrites() == 0; });
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_LoaderNetworkPass(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        w.FinishCacheWrites();
        w.loader->Clear();
        state.ResumeTiming();
        if (w.LoadAll() != 0) state.SkipWithError("pictures failed");
    }
    w.FinishCacheWrites();
    state.counters["pictures"] = kPictures;
}

void BM_LoaderCachePass(benchmark::State& state) {
    World& w = TheWorld();
    w.FinishCacheWrites();
    for (int n = 1; n <= kPictures; ++n)
        if (!w.loader->IsLoaded(w.Url(n))) {
            w.LoadAll();
            w.FinishCacheWrites();
            break;
        }
    const int before = w.server.TotalRequests();
    for (auto _ : state)
        if (w.LoadAll() != 0) state.SkipWithError("pictures failed");
    if (w.server.TotalRequests() != before) state.SkipWithError("the cache pass used the network");
}

void BM_CurlParallelThenDecode(benchmark::State& state) {
    World& w = TheWorld();
    const fs::path out = w.root / "curl";
    // Argument 1 adds --parallel-immediate: new connections at once instead of waiting to see
    // whether the first one can be shared (it cannot, over HTTP/1.1).
    std::string command = "curl -s --no-progress-meter --fail --parallel --parallel-max 4 ";
    if (state.range(0) == 1) command += "--parallel-immediate ";
    command += "--output-dir '" + out.string() + "'";
    for (int n = 1; n <= kPictures; ++n)
        command += " -O '" + w.Url(n) + "'";
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(out, ec);
        fs::create_directories(out);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
        for (int n = 1; n <= kPictures; ++n) {
            auto bytes = Engine::Files::ReadAllBytes((out / fs::path(PicturePath(n)).filename()).string());
            if (!bytes || !Engine::TextureDecoder::Decode(*bytes, {})) state.SkipWithError("decode failed");
        }
    }
}

void BM_DecodeOnlyOneThread(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state)
        for (const auto& file : w.files)
            benchmark::DoNotOptimize(Engine::TextureDecoder::Decode(file, {}));
}

void BM_DecodeOnlyDecodeThreads(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        int done = 0;
        for (const auto& file : w.files)
            Engine::TextureDecoder::DecodeAsync(file, {}, [&](Engine::TexturePtr, std::string) { ++done; });
        while (done < kPictures) {
            Engine::MainThread::Drain();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
}

} // namespace

BENCHMARK(BM_LoaderNetworkPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CurlParallelThenDecode)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_LoaderCachePass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DecodeOnlyOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DecodeOnlyDecodeThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
