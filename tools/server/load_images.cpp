// quiltra-load-images: loads pictures through the game's image loader and prints, per picture,
// the time it took and whether it came from the network or the disk cache.
//   quiltra-load-images --base URL [--data DIR] [--clear] [--main N] [PATH...]
// PATHs are relative to the base address (e.g. sort/sort1_480.jpg); --main N adds the previews
// of main-line puzzles 1..N. Run it twice to see the second pass served from the cache; failures
// are logged on standard error with their reason.
#include "content/UrlGenerator.h"
#include "content/images/ImageLoader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/Backends.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using Kestrim::Pazzim::Core::Managers::ImageLoader;
using Kestrim::Pazzim::Support::UrlGenerator;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: quiltra-load-images --base URL [--data DIR] [--clear] [--main N] [PATH...]\n");
    return 2;
}

struct Line {
    std::string path;
    bool done = false;
    bool ok = false;
    bool cached = false;
    int ms = 0;
};

} // namespace

int main(int argc, char** argv) {
    Engine::Platform::InstallServices(); // HTTP, without a window or a drawing back end
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<Line> lines;
    std::string base;
    bool clear = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--base" && hasValue) {
            base = args[++i];
        } else if (args[i] == "--data" && hasValue) {
            Engine::Application::SetPersistentDataPath(args[++i]);
        } else if (args[i] == "--clear") {
            clear = true;
        } else if (args[i] == "--main" && hasValue) {
            const int count = std::atoi(args[++i].c_str());
            for (int n = 1; n <= count; ++n)
                lines.push_back({std::string(UrlGenerator::PathMain) + std::to_string(n) + "_480" +
                                 UrlGenerator::ImageExtention});
        } else if (args[i].starts_with("--")) {
            return Usage();
        } else {
            lines.push_back({args[i]});
        }
    }
    if (base.empty() || lines.empty()) return Usage();
    UrlGenerator::SetBaseUrl(base);
    Engine::MainThread::MarkMain();

    auto* loader = Engine::GameObject::Create("ImageLoader")->AddComponent<ImageLoader>();
    if (clear) loader->Clear();
    const auto start = std::chrono::steady_clock::now();
    size_t answered = 0;
    for (auto& line : lines)
        loader->LoadImageAsync(UrlGenerator::BaseUrl() + line.path, true, nullptr,
                               [&line, &answered](Engine::TexturePtr texture, bool cached, int ms) {
                                   line = {line.path, true, texture != nullptr, cached, ms};
                                   ++answered;
                               });
    // A fast frame loop: the loader's per-frame step and the main-thread queue, about 1000 times a second.
    while (answered < lines.size() || loader->PendingCacheWrites() > 0) {
        Engine::MainThread::Drain();
        loader->Tick(0.001f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto total =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();

    int failed = 0, cached = 0;
    for (const auto& line : lines) {
        const char* state = !line.ok ? "failed" : line.cached ? "cached" : "network";
        failed += !line.ok;
        cached += line.ok && line.cached;
        std::printf("%-48s %6d ms  %s\n", line.path.c_str(), line.ms, state);
    }
    std::printf("%zu pictures in %lld ms: %zu from the network, %d from the cache, %d failed\n", lines.size(),
                static_cast<long long>(total), lines.size() - cached - failed, cached, failed);
    return failed == 0 ? 0 : 1;
}
