#pragma once
// The headless drawing device: a small software rasteriser over an RGBA image in memory. Upright
// quads (nearly everything the UI draws) are filled span by span; other triangles row by row, each
// row's pixels found from the triangle's edge functions; textures are sampled bilinearly (texel
// for texel where the scale is one). Nothing is allocated while drawing: the screen, targets,
// textures and the span filler's rows are the only buffers, and the memory of textures given up
// is reused for new ones (PixelPool).
#include "engine/render/Device.h"
#include "platform/headless/PixelPool.h"
#include "platform/headless/SpanFill.h"
#include "platform/headless/Surface.h"

namespace Engine::Platform {

class SoftwareDevice final : public Render::Device {
public:
    SoftwareDevice(int width, int height, int maxTextureSize = 8192, bool renderTargets = true);
    ~SoftwareDevice() override;
    void OutputSize(int& width, int& height) override;
    int MaxTextureSize() const override { return maxTextureSize_; }
    Render::DeviceTexture* CreateTexture(int width, int height, TextureFormat format) override;
    Render::DeviceTexture* CreateTarget(int width, int height) override;
    void DestroyTexture(Render::DeviceTexture* texture) override;
    bool UpdateTexture(Render::DeviceTexture* texture, const uint8_t* pixels, int pitch) override;
    void SetTarget(Render::DeviceTexture* target) override;
    void Clear(Color32 color) override;
    void SetClip(const Render::IntRect* clip) override;
    void DrawTriangles(Render::DeviceTexture* texture, const Render::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, Render::BlendMode blend) override;
    bool ReadPixels(const Render::IntRect& area, uint8_t* rgba) override;
    bool CanReadTextures() const override { return true; }
    bool ReadTexture(Render::DeviceTexture* texture, const Render::IntRect& area, uint8_t* pixels) override;

private:
    // The drawable area of the current target: its bounds cut by the clip.
    Render::IntRect Bounds() const;
    bool DrawQuad(const Surface* texture, const Render::Vertex* v, Render::BlendMode blend);
    void DrawTriangle(const Surface* texture, const Render::Vertex& a, const Render::Vertex& b,
                      const Render::Vertex& c, Render::BlendMode blend);

    Surface* screen_;
    Surface* target_;
    Render::IntRect clip_;
    bool clipped_ = false;
    int maxTextureSize_;
    bool renderTargets_;
    SpanFiller filler_;
    PixelPool pool_; // the pixels of textures given up, for the next ones
};

} // namespace Engine::Platform
