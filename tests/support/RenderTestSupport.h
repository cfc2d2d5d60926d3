#pragma once
// Reads back what the headless back end draws: a screenshot decoded into pixels.
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/texture/ImageCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace RenderTest {

struct Pixels {
    Engine::ImageCodec::DecodedImage image;
    // The pixel at screen coordinates (y down), as r, g, b, a.
    Engine::Color32 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * image.width + x) * 4; // rows top first
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
    }
    // The pixel under a canvas point.
    Engine::Color32 AtCanvas(Engine::Vector2 canvas) const {
        const Engine::Vector2 s = Engine::Loop::CanvasToScreen(canvas);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

inline Pixels Shot() {
    const auto path =
        std::filesystem::temp_directory_path() / ("quiltra-render-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(Engine::Loop::backend()->Screenshot(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    auto decoded = Engine::ImageCodec::Decode(bytes);
    EXPECT_TRUE(decoded.has_value());
    return {decoded ? *decoded : Engine::ImageCodec::DecodedImage{}};
}

// Draws the current frame twice, through the renderer's static layer and in full, and expects the
// same pixels. Returns whether the first drawing really copied the static layer.
inline bool StaticLayerMatchesFullDrawing(const std::string& when) {
    const Pixels cached = Shot();
    const auto& stats = Engine::Render::Renderer::lastFrame();
    const bool used = stats.fromStatic > 0 || stats.fromStaticIndices > 0;
    Engine::Render::Renderer::SetStaticLayerEnabled(false);
    const Pixels full = Shot();
    Engine::Render::Renderer::SetStaticLayerEnabled(true);
    EXPECT_EQ(cached.image.width, full.image.width);
    size_t differing = 0;
    for (size_t i = 0; i < std::min(cached.image.pixels.size(), full.image.pixels.size()); ++i)
        differing += cached.image.pixels[i] != full.image.pixels[i];
    EXPECT_EQ(differing, 0u) << when << ": bytes that differ from a full drawing";
    return used;
}

inline bool Near(Engine::Color32 a, Engine::Color32 b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace RenderTest
