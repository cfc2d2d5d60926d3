// The headless back end: the shared renderer on the software device (an image in memory); no
// input of its own (tests and the driver push it); time advances by the fixed step.
#include "engine/audio/AudioOutput.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Frame.h"
#include "platform/Backends.h"
#include "platform/headless/SoftwareDevice.h"

namespace Engine::Platform {
namespace {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(int w, int h, const HeadlessOptions& o)
        : width_(std::max(1, w)), height_(std::max(1, h)) {
        device_ = std::make_unique<SoftwareDevice>(width_, height_, o.maxTextureSize, o.renderTargets);
        renderer_ = std::make_unique<Render::Renderer>(*device_);
        InstallServices();
        Application::SetHeadless(true);
        if (Time::fixedStep() <= 0) Time::SetFixedStep(1.f / 60);
        Audio::SetOutput(Audio::CreateRecorder());
    }
    ~HeadlessBackend() override {
        renderer_.reset(); // its textures belong to the device
        device_.reset();
    }

    bool PumpEvents() override {
        if (Audio::AudioOutput* out = Audio::output()) out->Update(Time::unscaledDeltaTime());
        return true;
    }
    void Render() override { UI::DrawFrame(*renderer_, list_); }
    bool Screenshot(const std::string& path) override {
        UI::BuildFrame(list_);
        return renderer_->SavePng(list_, Loop::CanvasScale(), UI::kClearColor, path);
    }
    Vector2 ScreenSize() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    double Seconds() override {
        seconds_ += Time::fixedStep() > 0 ? Time::fixedStep() : 1.0 / 60;
        return seconds_;
    }
    bool headless() const override { return true; }

private:
    int width_, height_;
    std::unique_ptr<SoftwareDevice> device_;
    std::unique_ptr<Render::Renderer> renderer_;
    Render::DrawList list_;
    double seconds_ = 0;
};

} // namespace

std::unique_ptr<Backend> CreateHeadless(int width, int height, const HeadlessOptions& options) {
    return std::make_unique<HeadlessBackend>(width, height, options);
}

} // namespace Engine::Platform
