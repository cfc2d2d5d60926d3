#pragma once
// The drawing device on an SDL_Renderer: the window's accelerated renderer, or a software one.
#include "engine/render/Device.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine::Platform {

class SdlDevice final : public Render::Device {
public:
    explicit SdlDevice(SDL_Renderer* renderer); // not owned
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
    bool CanReadTextures() const override { return targets_; }
    bool ReadTexture(Render::DeviceTexture* texture, const Render::IntRect& area, uint8_t* pixels) override;

private:
    // The software renderer's triangles sample textures unevenly; upright quads are copied as
    // rectangles there instead. False (nothing drawn) when the triangles have other shapes.
    bool DrawAsRects(SDL_Texture* texture, const Render::Vertex* vertices, const int* indices, int count);

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool targets_ = false; // the renderer draws into textures
    int maxTextureSize_ = 0;
    std::vector<uint8_t> scratch_; // widened pixels of RGB24 and Alpha8 uploads
};

} // namespace Engine::Platform
