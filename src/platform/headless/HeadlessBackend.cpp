#include "platform/Backends.h"

#include "engine/core/Time.h"
#include "engine/files/Files.h"
#include "engine/texture/ImageCodec.h"

#include <vector>

namespace Engine::Platform {
namespace {

// No display and virtual time: each frame lasts the fixed step.
class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(int w, int h) : width_(w), height_(h) {
        if (Time::fixedStep() <= 0) Time::SetFixedStep(1.f / 60.f);
    }
    bool PumpEvents() override { return true; }
    void Render() override {}
    bool Screenshot(const std::string& path) override {
        std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4, 0);
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        return Files::WriteAllBytes(path, ImageCodec::EncodePng(width_, height_, TextureFormat::RGBA32, pixels));
    }
    Vector2 ScreenSize() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    double Seconds() override { return seconds_ += Time::fixedStep(); }
    bool headless() const override { return true; }

private:
    int width_, height_;
    double seconds_ = 0;
};

} // namespace

std::unique_ptr<Backend> CreateHeadless(int width, int height) { return std::make_unique<HeadlessBackend>(width, height); }

} // namespace Engine::Platform
